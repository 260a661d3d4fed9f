// The program's run on a window shell that records what it is asked to do: the
// order of the entry's steps, a failed start, the close through the main form,
// and the errors of handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "forms/application.h"
#include "forms/handler_guard.h"
#include "forms/window_shell.h"
#include "headless_game.h"

namespace deskdig::testing {
namespace {

// Stands in for a real shell: its event loop is whatever `loop` does with the form.
class RecordingShell : public WindowShell {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> errors;
  TForm* form = nullptr;
  std::function<void(TForm&)> loop;

  void Initialize() override { calls.push_back("Initialize"); }
  void AdoptMainForm(TForm& adopted) override {
    calls.push_back("AdoptMainForm " + adopted.Caption.str());
    form = &adopted;
  }
  void Run() override {
    calls.push_back("Run");
    if (loop) loop(*form);
  }
  void Terminate() override { calls.push_back("Terminate"); }
  void ShowException(const std::string& message) override { errors.push_back(message); }
  void DropMainForm() override { calls.push_back("DropMainForm"); }
  void RepaintDesktop() override { calls.push_back("RepaintDesktop"); }
};

TEST(Program, RunsTheEntrysStepsInOrderAndEndsOnEsc) {
  HeadlessScreen screen(64, 48, kSky);
  GameOnScreen session(screen);  // the back end; the program makes its own form
  RecordingShell shell;
  shell.loop = [](TForm& form) {
    WORD esc = VK_ESCAPE;
    form.OnKeyDown(&form, esc, 0);
  };
  EXPECT_EQ(RunProgram(shell), 0);
  // The form is adopted with its status line already written, and maximized
  // by the close before its window goes.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"Initialize", "AdoptMainForm SC=0 R=5", "Run", "Terminate",
                                                   "DropMainForm", "RepaintDesktop"}));
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_EQ(Form1, nullptr) << "the form went with the application object";
  EXPECT_EQ(Application, nullptr);
}

TEST(Program, AFailedStartIsShownAndEndsWithStatusOne) {
  HeadlessScreen screen(12, 600, kSky);
  GameOnScreen session(screen);
  RecordingShell shell;
  EXPECT_EQ(RunProgram(shell), 1);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"Initialize", "RepaintDesktop"})) << "no window, no loop";
  EXPECT_EQ(shell.errors, std::vector<std::string>{"The screen is 12x600 pixels; deskdig needs at least 13x13."});
  EXPECT_EQ(Form1, nullptr);
}

TEST(Program, ACloseThatOnCloseRefusesKeepsTheProgramRunning) {
  HeadlessScreen screen(64, 48, kSky);
  GameOnScreen session(screen);
  RecordingShell shell;
  shell.loop = [](TForm& form) {
    form.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    form.Close();
  };
  EXPECT_EQ(RunProgram(shell), 0);
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "Terminate"), 0);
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
