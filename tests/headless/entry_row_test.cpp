// Where a life starts, and where a figure that fell off the bottom comes back,
// when a top panel or a title bar covers the top centre of the screen.
#include <gtest/gtest.h>

#include <vector>

#include "headless_game.h"
#include "world/world_surfaces.h"

namespace deskdig::testing {
namespace {

constexpr int kW = 80, kH = 100;
constexpr int kStartX = kW / 2;  // probes: foot column 42, side columns 39 and 46
constexpr Pixel kPanel = 0x00303030u;
// Terrain below the panel keeps clear of column 0 at half height, where the
// background colour is sampled.

struct Rect {
  int x, y, w, h;
};

void Paint(HeadlessGame& g, const std::vector<Rect>& rects) {
  for (const Rect& r : rects) g.paint(r.x, r.y, r.w, r.h, kPanel);
}

TEST(EntryRow, ALifeStartsAtTopUnlessItsFootAndBothSidesAreSolid) {
  struct Case {
    const char* what;
    std::vector<Rect> terrain;
    int startY;
  };
  const Case cases[] = {
      {"no panel", {}, 0},
      {"a panel 12 rows high: the foot probe is below it", {{0, 0, kW, 12}}, 0},
      {"a one-pixel line across the top rows", {{0, 5, kW, 1}}, 0},
      {"a line under the feet only: the figure can walk", {{0, 12, kW, 1}}, 0},
      {"a panel with a gap at the right probe", {{0, 0, 46, 28}, {47, 0, kW - 47, 28}}, 0},
      {"a panel 13 rows high: the first even row below", {{0, 0, kW, 13}}, 14},
      {"a panel 28 rows high", {{0, 0, kW, 28}}, 28},
      {"a panel 29 rows high: an odd bottom row", {{0, 0, kW, 29}}, 30},
      {"a title bar just under the probes' column", {{30, 0, 30, 20}}, 20},
      {"a gap of 11 rows under the panel: too short, the next one fits",
       {{0, 0, kW, 28}, {20, 39, 40, 20}}, 60},
      {"an open run of 12 rows from an odd row does not fit", {{0, 0, kW, 29}, {20, 41, 40, kH - 41}}, 0},
      {"an open run of 13 rows from an odd row does", {{0, 0, kW, 29}, {20, 42, 40, kH - 42}}, 30},
      {"a column solid from top to bottom: row 0 as ever", {{0, 0, kW, 28}, {38, 28, 10, kH - 28}}, 0},
  };
  for (const Case& c : cases) {
    HeadlessGame g(kW, kH);
    Paint(g, c.terrain);
    g.start();
    EXPECT_EQ(game.playerX, kStartX) << c.what;
    EXPECT_EQ(game.playerY, c.startY) << c.what;
  }
}

// Under a 28-row panel the figure appears on the first even row below it, drawn
// there on the first tick, and falls to the floor; suicide and reset start it
// there again.
TEST(EntryRow, UnderATopPanelTheFigureFallsToTheFloorAndSoDoNewLives) {
  HeadlessGame g(kW, kH);
  Paint(g, {{0, 0, kW, 28}});
  g.paint(0, 90, kW, 10, kGround);
  const Picture launch = g.screen().pixels();
  TForm1& form = g.start();
  ParkGoal();
  ASSERT_EQ(game.playerY, 28);
  g.tick();
  Picture expected = launch;
  StampFigure(expected, kW, kStartX, 30, kFigureFrames[0]);
  EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "drawn below the panel, the panel untouched";
  g.tick(30);
  EXPECT_EQ(game.playerY, 78) << "standing on the floor";

  for (auto command : {&TForm1::sucide1Click, &TForm1::reset1Click}) {
    (form.*command)(nullptr);
    ParkGoal();
    EXPECT_EQ(game.playerY, 28);
    g.tick(30);
    EXPECT_EQ(game.playerY, 78);
  }
}

TEST(EntryRow, AFallOffTheBottomComesBackBelowThePanel) {
  // An odd height, so that a fall passes the last row a figure may stand on.
  HeadlessGame g(kW, 101);
  Paint(g, {{0, 0, kW, 28}});
  g.start();
  ParkGoal();
  for (int y = 30; y <= 88; y += 2) {
    g.tick();
    ASSERT_EQ(game.playerY, y);
  }
  g.tick();
  EXPECT_EQ(game.playerY, 28) << "wrapped below the panel, not into it";
  EXPECT_EQ(game.playerX, kStartX);

  // A rise above the top still goes to row 0, panel or not.
  HeadlessGame top(kW, 101);
  Paint(top, {{0, 0, kW, 28}});
  top.start();
  ParkGoal();
  game.playerX = 10;
  game.playerY = 0;
  top.hold(VK_UP);
  top.tick();
  EXPECT_EQ(game.playerY, 0);
}

// The figure cannot dig upwards, but the rule reads the world as it is, holes
// included.
TEST(EntryRow, HolesInThePanelCount) {
  struct Case {
    const char* what;
    int holeX, holeY, startY;
  };
  const Case cases[] = {
      {"a hole in the panel's bottom opens the column from row 20", 38, 20, 20},
      {"a hole at the left probe: not buried any more", 34, 2, 0},
      {"a hole beside the column changes nothing", 60, 20, 28},
  };
  for (const Case& c : cases) {
    HeadlessGame g(kW, kH);
    Paint(g, {{0, 0, kW, 28}});
    TForm1& form = g.start();
    ASSERT_EQ(game.playerY, 28) << c.what;
    CarveHole(form, c.holeX, c.holeY);
    form.reset1Click(nullptr);
    EXPECT_EQ(game.playerY, c.startY) << c.what;
  }
}

}  // namespace
}  // namespace deskdig::testing
