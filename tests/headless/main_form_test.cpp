// The main form as its resource builds it: the window's properties, the menu
// tree, the timer, Esc, and the maximize on the way out. No window is needed:
// the form's hooks stand in for the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_game.h"

namespace deskdig::testing {
namespace {

// The form's place, size, border and timer come from its resource and stay the same whatever the
// screen size; the client area is 128 by 3.
TEST(MainForm, IsTheTinyFixedWindowOfItsResource) {
  HeadlessGame g(64, 48);
  TForm1& form = g.start();
  EXPECT_EQ(form.Left, 88);
  EXPECT_EQ(form.Top, 39);
  EXPECT_EQ(form.ClientWidth, 128);
  EXPECT_EQ(form.ClientHeight, 3);
  EXPECT_EQ(form.BorderStyle, TFormBorderStyle::bsSingle);
  EXPECT_EQ(form.BorderIcons, biSystemMenu | biMinimize) << "no maximize button";
  EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
  // The timer ticks every 32 ms and is already enabled with a handler once the game has started.
  EXPECT_EQ(form.Timer1->Interval, 32u);
  EXPECT_TRUE(form.Timer1->Enabled);
  EXPECT_TRUE(form.Timer1->OnTimer);
}

// The menu has two top items, File and the end marker N11; File holds reset, suicide, a separator
// and quit.
TEST(MainForm, MenuTreeCaptionsShortcutsAndInertItems) {
  HeadlessGame g(64, 48);
  TForm1& form = g.start();
  ASSERT_EQ(form.Menu, form.MainMenu1);
  ASSERT_EQ(form.MainMenu1->Items, (std::vector<TMenuItem*>{form.File1, form.N11}));
  ASSERT_EQ(form.File1->Items, (std::vector<TMenuItem*>{form.reset1, form.sucide1, form.N1, form.quitESC1}));

  struct Item {
    TMenuItem* item;
    const char* caption;
    TShortCut shortCut;
    bool clickable;
  };
  // Only reset and suicide have shortcuts and click handlers; quit shows ESC in its caption but
  // has no handler of its own.
  const Item items[] = {
      {form.File1, "File", 0, false},         {form.reset1, "reset", 112, true},
      {form.sucide1, "suicide", 116, true},   {form.N1, "-", 0, false},
      {form.quitESC1, "quit  ESC", 0, false}, {form.N11, "", 0, false},  // the end marker, emptied by the first life
  };
  for (const Item& i : items) {
    EXPECT_EQ(i.item->Caption.str(), i.caption);
    EXPECT_EQ(i.item->ShortCut, i.shortCut) << i.caption;
    EXPECT_EQ(static_cast<bool>(i.item->OnClick), i.clickable) << i.caption;
    EXPECT_EQ(i.item->IsLine(), i.item == form.N1) << i.caption;
  }
  EXPECT_TRUE(form.N11->Items.empty());

  // Picking an inert item changes nothing.
  game.score = 3;
  // Clicking the inert items must leave score, lives and the end marker as they were.
  form.quitESC1->Click();
  form.N11->Click();
  form.File1->Click();
  EXPECT_EQ(game.score, 3);
  EXPECT_EQ(game.lives, 5);
  EXPECT_EQ(form.N11->Caption.str(), "");

  // The two commands are wired to their handlers.
  form.sucide1->Click();
  // The suicide item costs one life, and the reset item brings back five lives and a score of 0.
  EXPECT_EQ(game.lives, 4);
  form.reset1->Click();
  EXPECT_EQ(game.lives, 5);
  EXPECT_EQ(game.score, 0);
}

// Esc closes whatever modifiers are held, while arrows, letters, function keys, Enter and 0 close
// nothing and cost no life.
TEST(MainForm, EscClosesWhateverModifiersAreHeldAndOtherKeysDoNot) {
  struct Case {
    WORD key;
    TShiftState shift;
    int closes;
  };
  const Case cases[] = {
      {VK_ESCAPE, 0, 1},
      {VK_ESCAPE, ssShift, 1},
      {VK_ESCAPE, ssCtrl, 1},
      {VK_ESCAPE, ssAlt | ssShift, 1},
      {VK_UP, 0, 0},
      {VK_LEFT, 0, 0},
      {'Z', 0, 0},
      {'X', ssShift, 0},
      {VK_F1, 0, 0},
      {VK_F5, ssCtrl, 0},
      {13, 0, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    HeadlessGame g(64, 48);
    TForm1& form = g.start();
    int closes = 0;
    form.closeAccepted = [&] { ++closes; };
    // The key is passed by reference, so a copy lets the test check that the handler leaves it
    // unchanged.
    WORD key = c.key;
    form.OnKeyDown(&form, key, c.shift);
    EXPECT_EQ(closes, c.closes) << "key " << c.key << " shift " << c.shift;
    EXPECT_EQ(key, c.key) << "the key is left as it was";
    EXPECT_EQ(game.lives, 5) << "key " << c.key;
  }
}

TEST(MainForm, ClosingMaximizesTheWindowOnceAndLetsTheCloseGoOn) {
  {
    HeadlessGame g(64, 48);
    TForm1& form = g.start();
    std::vector<TWindowState> shown;
    // The hook records every change of window state, so a second maximize to the same state would
    // show up as an extra entry.
    form.windowStateChanged = [&](TWindowState state) { shown.push_back(state); };

    // Closing is tried with two different close actions, and the handler passes each one through
    // unchanged.
    for (TCloseAction start : {TCloseAction::caFree, TCloseAction::caHide}) {
      TCloseAction action = start;
      form.OnClose(&form, action);
      EXPECT_EQ(action, start) << "the close action is not changed";
    }
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(shown, std::vector<TWindowState>{TWindowState::wsMaximized}) << "setting it again does nothing";
  }

  // Without an application object, Close runs the handler and nothing else.
  HeadlessGame bare(64, 48);
  TForm1& other = bare.start();
  // Esc leads to Close, which runs the same close handler, so this window also ends up maximized.
  WORD esc = VK_ESCAPE;
  other.OnKeyDown(&other, esc, 0);
  EXPECT_EQ(other.WindowState(), TWindowState::wsMaximized);
}

}  // namespace
}  // namespace deskdig::testing
