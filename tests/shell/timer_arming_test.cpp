// The form's timer is armed when the form is built: its first tick is due one
// interval after that, and comes once the loop runs, however long the start
// took; not one interval after the window shows. On an Xvfb of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "forms/forms.h"
#include "scoped_environment.h"
#include "xvfb_server.h"
#include "platform/qt/qt_shell.h"

namespace deskdig::qt {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class TimedForm : public TForm {
 public:
  explicit TimedForm(unsigned interval) {
    Timer = Own<TTimer>();
    Timer->Interval = interval;
  }
  TTimer* Timer;
};

struct FirstTick {
  milliseconds afterArming;
  milliseconds afterRun;
};

// Builds a form with one timer, waits `startUp` (the game start's work), then
// runs the shell until the first tick.
FirstTick TimeFirstTick(unsigned interval, milliseconds startUp) {
  const testing::XvfbServer server;
  const testing::ScopedEnvironmentVariable display("DISPLAY", server.display().c_str());
  QtShell shell("deskdig", {.flush = [] {}, .repaintDesktop = [] {}, .takeBackLostConnection = [] {},
                            .reportLostConnection = [] {}, .reportWindowCannotConnect = [] {}});
  shell.Initialize();
  TimedForm form(interval);
  std::optional<Clock::time_point> ticked;
  form.Timer->OnTimer = [&](TObject*) {
    if (!ticked) ticked = Clock::now();
    shell.Terminate();
  };
  std::this_thread::sleep_for(startUp);
  shell.AdoptMainForm(form);
  const Clock::time_point run = Clock::now();
  shell.Run();
  shell.DropMainForm();
  EXPECT_TRUE(ticked.has_value());
  if (!ticked) return {};
  return {std::chrono::duration_cast<milliseconds>(*ticked - form.Timer->ArmedAt),
          std::chrono::duration_cast<milliseconds>(*ticked - run)};
}

TEST(TimerArming, AStartLongerThanTheIntervalTicksAsSoonAsTheLoopRuns) {
  const FirstTick first = TimeFirstTick(300, milliseconds(400));
  EXPECT_LT(first.afterRun, milliseconds(150)) << "the first tick waited a whole interval after the window";
}

TEST(TimerArming, AShortStartTicksOneIntervalAfterArmingNotEarlier) {
  const FirstTick first = TimeFirstTick(300, milliseconds(100));
  EXPECT_GE(first.afterArming, milliseconds(295)) << "a tick came before its interval";
  EXPECT_LT(first.afterRun, milliseconds(290)) << "the interval was counted from the window, not the arming";
}

}  // namespace
}  // namespace deskdig::qt
