// The File menu with the mouse and the keyboard: its commands, its inert
// "quit  ESC" entry, and Esc, which closes an open menu only and still closes
// the program once the menu bar has been used.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game_session.h"

namespace deskdig::testing {
namespace {

class Menu : public ::testing::TestWithParam<bool> {
 protected:
  // Clicks "File", the first entry of the menu bar at the top of the window,
  // and waits for its menu to open.
  static ::testing::AssertionResult OpenFileMenu(GameSession& session) {
    const std::vector<Window> before = session.x().overrideRedirectWindows();
    const Box inside = session.x().geometry(session.window());
    session.x().click(inside.x + 12, inside.y + 8);
    // Seconds under Wine on a busy machine.
    const bool opened = WaitFor(10s, [&] { return session.x().overrideRedirectWindows().size() > before.size(); });
    return opened ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the File menu did not open";
  }

  static bool MenuOpen(GameSession& session, std::size_t desktopWindows) {
    return session.x().overrideRedirectWindows().size() > desktopWindows;
  }
};

TEST_P(Menu, EscClosesTheOpenMenuOnlyAndTheGameKeepsItsKeys) {
  GameSession session(GetParam());
  ASSERT_TRUE(session.waitForWindow());
  const auto standing = session.waitForStandingFigure();
  ASSERT_TRUE(standing);
  const std::size_t desktopWindows = session.x().overrideRedirectWindows().size();

  ASSERT_TRUE(OpenFileMenu(session));
  session.x().tap(XK_Escape);
  EXPECT_TRUE(WaitFor(3s, [&] { return !MenuOpen(session, desktopWindows); })) << "Esc did not close the menu";
  EXPECT_TRUE(session.program().running()) << "Esc on the open menu ended the program";

  // The menu bar was used with the mouse: the game still gets its keys.
  {
    HeldKey right(session.x(), XK_Right);
    EXPECT_TRUE(session.waitForFigureToWalkTo(standing->x + 10))
        << "after the menu was used, Right no longer walked the figure";
  }
  EXPECT_TRUE(session.program().running());
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0)) << "after the menu was used, Esc no longer closed the program";
}

TEST_P(Menu, QuitEntryDoesNothingAndResetRuns) {
  GameSession session(GetParam());
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_TRUE(session.waitForStandingFigure());
  const std::size_t desktopWindows = session.x().overrideRedirectWindows().size();

  // Four lives: reset or suicide would both show.
  session.x().tap(XK_F5);
  ASSERT_TRUE(session.waitForLives(4));
  ASSERT_TRUE(session.waitForNewLifeToLand());

  // File > quit  ESC, past reset, suicide and the separator: nothing happens.
  ASSERT_TRUE(OpenFileMenu(session));
  for (int i = 0; i < 3; ++i) session.x().tap(XK_Down);
  session.x().tap(XK_Return);
  ASSERT_TRUE(WaitFor(3s, [&] { return !MenuOpen(session, desktopWindows); }));
  ASSERT_TRUE(session.waitUntilKeysHandled({kStartColumn, kRestRow}));
  EXPECT_TRUE(session.program().running()) << "\"quit  ESC\" ended the program";
  const auto after = ParseStatus(session.title());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->lives, 4) << "\"quit  ESC\" ran a command";

  // File > reset, the first entry: a new game.
  ASSERT_TRUE(OpenFileMenu(session));
  session.x().tap(XK_Down);
  session.x().tap(XK_Return);
  ASSERT_TRUE(session.waitForLives(5)) << "File > reset did not start a new game";
  EXPECT_TRUE(WaitFor(3s, [&] { return !MenuOpen(session, desktopWindows); }));

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
}

INSTANTIATE_TEST_SUITE_P(E2E, Menu, ::testing::Values(false, true), WindowManagerName);

}  // namespace
}  // namespace deskdig::testing
