// The signals that end a program (HUP: its terminal closed; INT, QUIT: Ctrl+C,
// Ctrl+\ in the terminal; TERM: kill, a session that ends; USR1, USR2) close
// the game like a close from its window: what it drew over the other
// windows is repainted away. The status is the conventional 128 + the signal's
// number, as an exit, not a death by the signal, so there is no core dump.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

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

std::string SignalName(const ::testing::TestParamInfo<int>& param) { return sigabbrev_np(param.param); }

INSTANTIATE_TEST_SUITE_P(E2E, CloseSignal, ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2),
                         SignalName);

}  // namespace
}  // namespace deskdig::testing
