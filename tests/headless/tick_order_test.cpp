// The order of a tick's steps where it shows: what the goal, the old box and the
// figure leave on the screen when they overlap, where the digs happen relative to
// the vertical wrap, and a new life in the middle of a jump.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {
namespace {

constexpr int kW = 80, kH = 40, kGroundTop = 30;

// The player's old box overlaps the goal, but the move takes the player just out
// of the goal's reach: the goal is painted first, and the restore of the old box
// then cuts the overlap out of it until the next tick.
TEST(TickOrder, TheOldBoxIsRestoredAfterTheGoalIsPainted) {
  struct Case {
    const char* what;
    int startX, startY, key, goalX, goalY;
    int endX, endY;
  };
  const Case cases[] = {
      {"a step right, away from a goal whose right column the box covers", 30, 18, VK_RIGHT, 19, 20, 32, 18},
      {"a rise, away from a goal whose top row the box covers", 30, 18, VK_UP, 27, 29, 30, 16},
      {"a fall, away from a goal whose bottom row the box covers", 30, 12, 0, 27, 1, 30, 14},
  };
  for (const Case& c : cases) {
    HeadlessGame g(kW, kH);
    g.paint(0, kGroundTop, kW, kH - kGroundTop, kGround);
    const Picture launch = g.screen().pixels();
    g.start();
    game.playerX = c.startX;
    game.playerY = c.startY;
    game.goalX = c.goalX;
    game.goalY = c.goalY;
    game.blinkCounter = 0;  // this tick paints the goal
    if (c.key != 0) g.hold(c.key);
    g.tick();
    ASSERT_EQ(game.playerX, c.endX) << c.what;
    ASSERT_EQ(game.playerY, c.endY) << c.what;
    ASSERT_EQ(game.score, 0) << c.what << ": the goal stays out of reach";

    Picture expected = launch;
    StampGoal(expected, kW, c.goalX, c.goalY);
    RestoreBlock(expected, launch, kW, c.startX, c.startY, kFigureWidth, kFigureHeight);
    StampFigure(expected, kW, c.endX, c.endY, kFigureFrames[game.walkFrame]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << c.what;
  }
}

// A pickup erases the whole goal square; the figure standing in it is drawn after
// that, so it stays whole.
TEST(TickOrder, AFigureStandingInACollectedGoalIsDrawnWhole) {
  for (int goalX : {27, 33, 24}) {
    HeadlessGame g(kW, kH);
    g.paint(0, kGroundTop, kW, kH - kGroundTop, kGround);
    const Picture launch = g.screen().pixels();
    g.start();
    game.playerX = 30;
    game.playerY = 18;
    game.goalX = goalX;
    game.goalY = 16;
    game.blinkCounter = 0;
    g.tick();
    ASSERT_EQ(game.score, 1) << "goal at " << goalX;

    Picture expected = launch;
    StampFigure(expected, kW, 30, 18, kFigureFrames[0]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "goal at " << goalX;
  }
}

// The digs probe from where the tick's movement took the player, before the wrap
// puts it back at the top. Each desktop offers a dig at only one of the two heights.
TEST(TickOrder, TheDigsComeBeforeTheVerticalWrap) {
  struct Case {
    const char* what;
    int height, startY, key;
    int lineY;         // a one-row line of terrain across the dig column near the top
    int holeX, holeY;  // where the left dig opens the world (the pixel checked)
    bool holeOnScreen;
  };
  const Case cases[] = {
      // Falls from 28 to 30 on a 41-high screen: the probes lie below the screen
      // (solid) and at row 36 (open), so it digs below the screen. From row 0 the
      // line at row 14 would make it dig at the top instead.
      {"a fall off the bottom of an odd-height screen", 41, 28, 0, 14, 26, 14, false},
      // A jump from row 0 rises to -2: the probes at rows 12 (the line) and 4 dig
      // into the line. From row 0 the solid probe (row 14) would be open.
      {"a rise above the top row", 40, 0, VK_UP, 12, 26, 12, true},
  };
  for (const Case& c : cases) {
    HeadlessGame g(60, c.height);
    g.paint(20, c.lineY, 20, 1, kGround);
    g.startWithFigureAt(30, c.startY);
    if (c.key != 0) g.hold(c.key);
    g.hold('Z');
    g.tick();
    ASSERT_EQ(game.playerY, 0) << c.what;

    int live = 0;
    for (auto life : game.debrisLife) live += life != 0;
    EXPECT_EQ(live, 4) << c.what << ": one dig, four pieces";
    TForm1& form = g.form();
    EXPECT_EQ(IsOpen(form, c.holeX, c.holeY), c.holeOnScreen) << c.what;
    if (!c.holeOnScreen) {
      EXPECT_GT(game.debrisY[0], c.height - 6) << c.what << ": the pieces start below the screen";
    }
  }
}

// A new life between two rising ticks of a jump starts standing still: the next
// tick falls from the top centre instead of rising on.
TEST(TickOrder, ANewLifeInTheMiddleOfAJumpEndsIt) {
  struct Case {
    const char* what;
    void (TForm1::*command)(TObject*);
  };
  for (const Case& c : {Case{"reset", &TForm1::reset1Click}, Case{"suicide", &TForm1::sucide1Click}}) {
    HeadlessGame g(60, 60);
    g.paint(0, 48, 60, 12, kGround);
    TForm1& form = g.startWithFigureAt(10, 36);
    g.hold(VK_UP);
    g.tick(3);
    g.hold(VK_UP, false);
    ASSERT_EQ(game.jumpTicks, 6) << c.what;

    (form.*c.command)(nullptr);
    ParkGoal();
    EXPECT_EQ(game.jumpTicks, 0) << c.what;
    g.tick();
    EXPECT_EQ(game.playerX, 30) << c.what;
    EXPECT_EQ(game.playerY, 2) << c.what << ": falls from the top";
  }
}

}  // namespace
}  // namespace deskdig::testing
