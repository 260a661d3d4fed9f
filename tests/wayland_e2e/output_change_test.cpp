// The output the game plays on changes under it (sway's `output` command: a new
// scale, turn or mode): the game's picture of the screen no longer fits it, so
// the program ends with one line naming the change and status 1, and nothing
// of the game stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "desktop.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

struct Change {
  const char* name;
  std::vector<std::string> words;  // after `swaymsg output HEADLESS-1`
  const char* told;                // in the line (Wayland counts turns counter-clockwise, sway clockwise)
  friend void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
};

class WaylandOutputChange : public ::testing::TestWithParam<Change> {};

TEST_P(WaylandOutputChange, EndsTheGameWithOneLineAndStatusOneAndTakesTheOverlayAway) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  const Change& change = GetParam();
  WaylandGame game;
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}));

  std::vector<std::string> command = {"swaymsg", "output", "HEADLESS-1"};
  command.insert(command.end(), change.words.begin(), change.words.end());
  ASSERT_EQ(game.sway().run(command), 0) << game.sway().log();
  const int status = game.waitForExit(8s);
  EXPECT_TRUE(ExitedWith(status, 1)) << "ended with " << DescribeStatus(status) << "; its output: " << game.output();
  const std::vector<std::string> lines = Lines(game.output());
  ASSERT_EQ(lines.size(), 1u) << "not one line: " << game.output();
  EXPECT_TRUE(lines.front().starts_with("deskdig: the output HEADLESS-1 changed while playing")) << lines.front();
  EXPECT_NE(lines.front().find(change.told), std::string::npos) << lines.front();

  // The figure and the goal are the only white there was: none may stay,
  // however the compositor now scales or turns the desktop.
  Picture shown;
  int width = 0;
  const bool clean = WaitFor(5s, [&] {
    shown = game.sway().readAnyScreen("", width);
    return std::find(shown.begin(), shown.end(), kWhite) == shown.end();
  });
  EXPECT_TRUE(clean) << "the game's drawing stayed on the screen";
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandOutputChange,
                         ::testing::Values(Change{"Scale", {"scale", "2"}, "its scale 1 -> 2"},
                                           Change{"Transform", {"transform", "90"}, "its transform normal -> 270"},
                                           Change{"Mode", {"mode", "320x200"}, "its mode 400x260 -> 320x200"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing
