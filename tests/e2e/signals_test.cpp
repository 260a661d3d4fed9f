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
                                           SIGXCPU, SIGXFSZ, SIGALRM, SIGVTALRM,               // limits, timers
                                           SIGPWR, SIGRTMIN + 3),
                         SignalName);

}  // namespace
}  // namespace deskdig::testing
