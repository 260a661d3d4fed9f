// The program's run on the headless window shell: the order of the entry's
// steps, a failed start, the close through the main form, and what the window
// shows while the loop runs and after it has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/program.h"
#include "forms/application.h"
#include "forms/handler_guard.h"
#include "headless_game.h"
#include "platform/headless/headless_shell.h"

namespace deskdig::testing {
namespace {

using Log = std::vector<std::string>;

TEST(Program, RunsTheEntrysStepsInOrderAndEndsOnEsc) {
  HeadlessScreen screen(64, 48, kSky);
  GameOnScreen session(screen);  // the back end; the program makes its own form
  HeadlessShell shell([](HeadlessShell& loop) { loop.PressKey(VK_ESCAPE); });
  EXPECT_EQ(RunProgram(shell), 0);
  // The form is adopted with its status line already written, and maximized
  // by the close before its window goes.
  EXPECT_EQ(shell.log(), (Log{"Initialize", "AdoptMainForm SC=0 R=5", "Run", "WindowState wsMaximized", "Terminate",
                              "DropMainForm", "RepaintDesktop"}));
  EXPECT_TRUE(shell.errors().empty());
  EXPECT_EQ(Form1, nullptr) << "the form went with the application object";
  EXPECT_EQ(Application, nullptr);
}

TEST(Program, AFailedStartIsShownAndEndsWithStatusOne) {
  HeadlessScreen screen(12, 600, kSky);
  GameOnScreen session(screen);
  HeadlessShell shell;
  EXPECT_EQ(RunProgram(shell), 1);
  EXPECT_EQ(shell.log(), (Log{"Initialize", "RepaintDesktop"})) << "no window, no loop";
  EXPECT_EQ(shell.errors(), Log{"The screen is 12x600 pixels; deskdig needs at least 13x13."});
  EXPECT_EQ(Form1, nullptr);
}

TEST(Program, ACloseThatOnCloseRefusesKeepsTheProgramRunning) {
  HeadlessScreen screen(64, 48, kSky);
  GameOnScreen session(screen);
  HeadlessShell shell([](HeadlessShell& loop) {
    loop.form()->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    loop.RequestClose();
  });
  EXPECT_EQ(RunProgram(shell), 0);
  EXPECT_EQ(std::count(shell.log().begin(), shell.log().end(), "Terminate"), 0);
}

TEST(Program, TheWindowShowsWhatHandlersChangeUntilTheLoopEnds) {
  HeadlessScreen screen(64, 48, kSky);
  GameOnScreen session(screen);
  HeadlessShell shell([](HeadlessShell& loop) {
    loop.ChooseMenuItem(*Form1->sucide1);
    loop.PressKey(VK_ESCAPE);
    loop.ChooseMenuItem(*Form1->sucide1);  // after the close: no loop runs it
    loop.Tick();
  });
  EXPECT_EQ(RunProgram(shell), 0);
  // The new life writes the status line and clears the end marker in the menu bar.
  EXPECT_EQ(shell.log(), (Log{"Initialize", "AdoptMainForm SC=0 R=5", "Run", "Caption SC=0 R=4", "MenuItem ",
                              "WindowState wsMaximized", "Terminate", "DropMainForm", "RepaintDesktop"}));
}

TEST(HandlerGuardTest, AFailingHandlerIsShownAndTheFlushStillRuns) {
  std::vector<std::string> shown;
  int flushes = 0;
  HandlerGuard guard([&](const std::exception& error) { shown.push_back(error.what()); }, [&] { ++flushes; });
  guard.Run([] { throw Exception("no timer could be had"); });
  guard.Run([] { throw 42; });
  int runs = 0;
  guard.Run([&] { ++runs; });
  EXPECT_EQ(shown, (std::vector<std::string>{"no timer could be had", "An unknown error occurred."}));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(flushes, 3);

  // A flush that fails is shown too, and so is nothing escaping a failing display of it.
  HandlerGuard failingFlush([&](const std::exception& error) { shown.push_back(error.what()); },
                            [] { throw Exception("the connection is gone"); });
  failingFlush.Run([] {});
  EXPECT_EQ(shown.back(), "the connection is gone");
  HandlerGuard failingShow([](const std::exception&) { throw 1; }, nullptr);
  failingShow.Run([] { throw Exception("twice unlucky"); });
}

}  // namespace
}  // namespace deskdig::testing
