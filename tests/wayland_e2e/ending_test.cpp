// However the game ends, its overlay goes: Esc ends it with 0, SIGTERM and
// SIGINT with 128 + the signal (an exit, not a death by the signal), and the
// screen shows the launch picture again but for the hole dug, with the game's
// window gone. A compositor that dies under the game ends it with one line
// and 1, never with a crash or a wait without end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "desktop.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

struct Ending {
  const char* name;
  int signal;  // 0: Esc
  int status;
  friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

class WaylandEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(WaylandEnding, ExitsWithItsStatusAndTakesTheOverlayAway) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  const Ending& ending = GetParam();
  WaylandGame game;
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}));
  ASSERT_TRUE(game.type({"-P", "x", "-s", "300", "-p", "x"}));
  const int holeX = kStartColumn + 6;
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}, .holes = {holeX}}));

  if (ending.signal == 0) {
    ASSERT_TRUE(game.type({"-k", "Escape"}));
  } else {
    ASSERT_EQ(kill(game.pid(), ending.signal), 0) << std::strerror(errno);
  }
  const int status = game.waitForExit(8s);
  EXPECT_TRUE(ExitedWith(status, ending.status))
      << "ended with " << DescribeStatus(status) << "; its output: " << game.output();
  EXPECT_EQ(game.output().find("deskdig: "), std::string::npos) << game.output();

  // Nothing of the game stays: no figure, no goal, no window; the hole may.
  Picture shown;
  const bool clean = WaitFor(5s, [&] {
    shown = game.screen();
    return ShowsOnlyTheHole(shown, holeX);
  });
  EXPECT_TRUE(clean) << "the screen still shows more of the game than the hole: "
                     << Shows(shown, {.holes = {holeX}}).message();
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandEnding,
                         ::testing::Values(Ending{"Escape", 0, 0}, Ending{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                           Ending{"SIGINT", SIGINT, 128 + SIGINT}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WaylandLostCompositor, EndsTheGameWithOneLineAndStatusOne) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game;
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}));
  game.sway().kill();
  const int status = game.waitForExit(8s);
  EXPECT_TRUE(ExitedWith(status, 1)) << "ended with " << DescribeStatus(status) << "; its output: " << game.output();
  const std::vector<std::string> lines = Lines(game.output());
  ASSERT_EQ(lines.size(), 1u) << "not one line: " << game.output();
  EXPECT_TRUE(lines.front().starts_with("deskdig: ")) << lines.front();
}

}  // namespace
}  // namespace deskdig::testing
