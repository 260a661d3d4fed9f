// The signals that would end the program close the game like a close from its
// window: what it drew over the other windows is repainted away. They are the
// ones another process sends (HUP: its terminal closed; INT, QUIT: Ctrl+C,
// Ctrl+\ in the terminal; TERM: kill, a session that ends; USR1, USR2; PWR: a
// power failure; the real-time ones) and the ones the kernel's limits and
// timers send (XCPU at `ulimit -t`, XFSZ at `ulimit -f`, ALRM, VTALRM). The
// status is the conventional 128 + the signal's number, as an exit, not a death
// by the signal, so there is no core dump.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "game_session.h"

namespace deskdig::testing {
namespace {

class CloseSignal : public ::testing::TestWithParam<int> {};

TEST_P(CloseSignal, RepaintsTheDesktopAndExitsWith128PlusTheSignal) {
  if (!TestsThisBuild()) GTEST_SKIP() << "signals are the Linux build's";
  const int number = GetParam();
  GameSession session(false);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));

  // The game's marks on another window: a hole in the floor window, and the
  // figure standing beside it.
  {
    HeldKey dig(session.x(), XK_x);
    ASSERT_TRUE(session.waitForDugHole(kStartColumn + 6));
  }

  ASSERT_EQ(kill(session.program().pid(), number), 0) << std::strerror(errno);
  EXPECT_TRUE(session.waitForExit(128 + number, 5s));
  EXPECT_TRUE(session.waitForCleanScreen()) << "the hole, the figure or the goal stayed on the screen";
  EXPECT_EQ(session.program().errorOutput().find("deskdig: "), std::string::npos)
      << "a signal is no error: " << session.program().errorOutput();
}

// The C library names no real-time signal; they are counted from SIGRTMIN, as
// `kill -l` does.
std::string SignalName(const ::testing::TestParamInfo<int>& param) {
  if (param.param >= SIGRTMIN) return "RTMIN_plus_" + std::to_string(param.param - SIGRTMIN);
  return sigabbrev_np(param.param);
}

INSTANTIATE_TEST_SUITE_P(E2E, CloseSignal,
                         ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,  // users, terminals
                                           SIGXCPU, SIGXFSZ, SIGALRM, SIGVTALRM,                // limits, timers
                                           SIGPWR, SIGRTMIN + 3),
                         SignalName);

// Nanoseconds the program's main thread, where it handles its events, has run
// so far; -1 once it is gone.
long long MainThreadRunTime(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  long long ran = -1;
  file >> ran;
  return file ? ran : -1;
}

// Waits until the main thread has stood still for a few milliseconds: it has
// handled every event it was sent.
bool WaitUntilIdle(pid_t pid, std::chrono::milliseconds deadline) {
  long long last = MainThreadRunTime(pid);
  return WaitFor(deadline, [&] {
    const long long now = MainThreadRunTime(pid);
    const bool idle = now < 0 || now - last < 500'000;
    last = now;
    return idle;
  });
}

// `ulimit -t`: at the soft limit of CPU time the kernel sends SIGXCPU, at the
// hard limit SIGKILL, and SIGXCPU again every CPU second in between, which the
// program would take for the user asking again. A hard limit one second above
// the soft one leaves the end less than a CPU second.
TEST(CloseSignalAtCpuLimit, UlimitTEndsTheGameAsSigxcpuFromKillDoes) {
  if (!TestsThisBuild()) GTEST_SKIP() << "signals are the Linux build's";
  Program::Launch launch;
  launch.wrapper = {"/bin/sh", "-c", "ulimit -S -t 1 && ulimit -H -t 2 && exec \"$@\"", "sh"};
  GameSession session(false, launch);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));

  // The game uses well under 1% of a core while it plays: bursts of a key it
  // takes no notice of make it burn the second. Each burst waits until the
  // program has handled the last: Qt handles every X event that has come in
  // before it goes back to the rest of its loop, the signal's wake-up among
  // it, so a backlog that never ends would hold the end off until the hard
  // limit.
  const pid_t pid = session.program().pid();
  const bool ended = WaitFor(30s, [&] {
    if (!session.program().running()) return true;
    session.x().tapRepeatedly(XK_a, 200);
    WaitUntilIdle(pid, 2s);
    return false;
  });
  ASSERT_TRUE(ended) << "the program neither used up its CPU second in 30 s nor ended";

  EXPECT_TRUE(session.waitForExit(128 + SIGXCPU, 1s));
  EXPECT_TRUE(session.waitForCleanScreen()) << "the figure or the goal stayed on the screen";
  EXPECT_EQ(session.program().errorOutput().find("deskdig: "), std::string::npos)
      << "a signal is no error: " << session.program().errorOutput();
}

}  // namespace
}  // namespace deskdig::testing
