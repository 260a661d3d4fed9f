// The real program on the outputs people have: one at scale 2, where the game
// plays in 2x2 blocks of the output's pixels, and the second of two outputs,
// chosen by name. The checks are the ones of the plain play, on the screen in
// game pixels (wayland_game.h), with any block that is not one colour wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

// Lands, walks to the wall, digs: every pixel in its place.
void PlaysTheScene(WaylandGame& game) {
  ASSERT_TRUE(game.waitForWindow());
  // The fall takes three seconds; at scale 2 every frame is four times the
  // pixels, and a busy machine has taken more than twice that.
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}, 20s))
      << "the figure did not come to stand on the floor below the top centre";
  {
    ChildProcess right = game.typeInBackground({"-P", "Right", "-s", "4000", "-p", "Right"});
    EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}}, 8s)) << "the figure did not walk to the wall";
    EXPECT_TRUE(ExitedWith(right.wait(10s), 0));
  }
  ASSERT_TRUE(game.type({"-P", "z", "-s", "300", "-p", "z"}));
  EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}, .holes = {kWallStopColumn - 6}}))
      << "Z did not dig the hole below-left of the figure";
}

TEST(WaylandScaledPlay, AtOutputScaleTwoTheGamePlaysInTwoByTwoBlocks) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game({.outputScale = 2});
  PlaysTheScene(game);
}

TEST(WaylandScaledPlay, AScaleOfOneAskedForPlaysInTheOutputsPixels) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game({.outputScale = 2, .arguments = {"--scale", "1"}});
  ASSERT_TRUE(game.waitForWindow());
  // The game's screen is the output's 800x520 pixels: a 6x12 figure stands on
  // the floor (output row 400) in the centre column, after a fall of 166
  // ticks, five seconds, longer on a busy machine.
  const int x = kScreenWidth, y = 2 * kFloorTop - kFigureHeight;
  EXPECT_TRUE(WaitFor(20s, [&] {
    const Picture shown = game.sway().readScreen();
    for (const auto& frame : kFigureFrames) {
      bool shows = true;
      for (int dy = 0; dy < kFigureHeight && shows; ++dy) {
        for (int dx = 0; dx < kFigureWidth && shows; ++dx) {
          const Pixel p = shown[static_cast<std::size_t>(y + dy) * 2 * kScreenWidth + x + dx];
          shows = p == (frame[dy][dx] == '#' ? kWhite : LaunchPixel((x + dx) / 2, (y + dy) / 2));
        }
      }
      if (shows) return true;
    }
    return false;
  })) << "no 6x12 figure stood on the floor in the centre column";
}

TEST(WaylandOutputs, TheGamePlaysOnTheOutputNamedAndNowhereElse) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game({.onSecondOutput = true, .arguments = {"--output", "HEADLESS-2"}});
  PlaysTheScene(game);
  // The first output shows its colour and the game's window, nothing of the play.
  const Picture first = game.firstOutput();
  int white = 0;
  for (Pixel p : first) white += p == kWhite ? 1 : 0;
  EXPECT_EQ(white, 0) << "the game drew on the first output";
}

TEST(WaylandOutputs, AnOutputNoneHasIsRefusedInOneLine) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game({.arguments = {"--output", "HDMI-9"}});
  const int status = game.waitForExit(8s);
  EXPECT_TRUE(ExitedWith(status, 1)) << DescribeStatus(status) << ": " << game.output();
  const std::vector<std::string> lines = Lines(game.output());
  ASSERT_EQ(lines.size(), 1u) << game.output();
  EXPECT_NE(lines.front().find("HDMI-9"), std::string::npos) << lines.front();
  EXPECT_NE(lines.front().find("HEADLESS-1"), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace deskdig::testing
