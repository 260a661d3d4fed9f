// Where a life starts, and where a figure that fell off the bottom comes back,
// when a top panel or a title bar covers the top centre of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "headless_game.h"
#include "game/play/digging.h"
#include "game/play/entry_row.h"
#include "game/world/world_surfaces.h"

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

// A block whose top edge lies at row 6, under the side probes of a figure
// standing at row 0 but not under them one step higher: a jump from row 0 is
// put back at row 0 in the same tick, walking as it goes. Holding Up and Left
// the figure walks out along the top row and falls off the block's left end.
TEST(EntryRow, AFigureThatCanJumpWalkOutStartsAtTheTop) {
  HeadlessGame g(200, 100);
  Paint(g, {{60, 6, 81, 55}});  // columns 60-140, rows 6-60
  g.paint(0, 90, 200, 10, kGround);
  g.start();
  ParkGoal();
  ASSERT_EQ(game.playerX, 100);
  ASSERT_EQ(game.playerY, 0);
  g.hold(VK_UP);
  g.hold(VK_LEFT);
  for (int tick = 1; tick <= 30; ++tick) {
    g.tick();
    // On the block (its last column under the foot at tick 21) every tick is a
    // jump put back at the top; then a fall of a step a tick.
    const int expectedY = tick <= 22 ? 0 : 2 * (tick - 22);
    ASSERT_EQ(std::make_pair(game.playerX, game.playerY), std::make_pair(100 - 2 * tick, expectedY)) << "tick " << tick;
  }
}

// Whether any keys, held in any combination tick after tick, take a figure at
// row 0 of column x out of its box: a search over every state the figure and the
// world can reach from there, digging included. Each state is reached again by
// replaying its keys on a fresh game, so the real frame tick decides.
struct Reach {
  bool leaves = false;
  int statesSeen = 0;  // more than one: digging changed the world
};

Reach SearchForAWayOut(const std::function<void(HeadlessGame&)>& paint, int x) {
  constexpr int kKeys[] = {VK_UP, VK_LEFT, VK_RIGHT, kDigLeftKey, kDigRightKey};
  std::vector<std::vector<int>> frontier{{}};  // key sets a tick, as bit masks
  std::set<Picture> seen;
  Reach reach;
  while (!frontier.empty() && !reach.leaves) {
    std::vector<std::vector<int>> next;
    for (const std::vector<int>& keys : frontier) {
      HeadlessGame g(kW, kH);
      paint(g);
      TForm1& form = g.start();
      game.playerX = x;
      game.playerY = 0;
      ParkGoal();
      for (int held : keys) {
        for (int k = 0; k < 5; ++k) g.hold(kKeys[k], (held >> k) & 1);
        g.tick();
        if (game.playerX != x || game.playerY != 0 || game.jumpTicks != 0) {
          reach.leaves = true;
          return reach;
        }
      }
      if (!seen.insert(WorldPicture(form)).second) continue;
      for (int held = 0; held < 32; ++held) {
        next.push_back(keys);
        next.back().push_back(held);
      }
    }
    frontier = std::move(next);
  }
  reach.statesSeen = static_cast<int>(seen.size());
  return reach;
}

// The rule for a buried start against that search, under a panel 31 rows high
// with single pixels of it opened: each of the five pixels that decide frees
// the figure; pixels next to them, and room for digging on either side, do not.
TEST(EntryRow, AStartIsBuriedExactlyWhenNoKeysCouldEverMoveTheFigure) {
  constexpr int x = kStartX;
  struct Case {
    const char* what;
    std::vector<Rect> openings;
    bool digs = false;  // the figure can dig there, and the search must see it do so
  };
  const Case cases[] = {
      {"the panel whole", {}},
      {"the foot", {{x + 2, 12, 1, 1}}},
      {"the left side", {{x - 1, 6, 1, 1}}},
      {"the right side", {{x + 6, 6, 1, 1}}},
      {"the left side a step higher", {{x - 1, 4, 1, 1}}},
      {"the right side a step higher", {{x + 6, 4, 1, 1}}},
      {"the sides two steps higher", {{x - 1, 2, 1, 1}, {x + 6, 2, 1, 1}}},
      {"the sides a row off", {{x - 1, 5, 1, 1}, {x + 6, 5, 1, 1}, {x - 1, 7, 1, 1}, {x + 6, 7, 1, 1}}},
      {"the sides a step lower", {{x - 1, 8, 1, 1}, {x + 6, 8, 1, 1}}},
      {"beside the foot", {{x + 1, 12, 1, 1}, {x + 3, 12, 1, 1}, {x + 2, 11, 1, 1}}},
      {"room to dig left, standing and jumping", {{x - 4, 4, 1, 3}}, true},
      {"room to dig right, standing and jumping", {{x + 8, 4, 1, 3}}, true},
  };
  for (const Case& c : cases) {
    const auto paint = [&](HeadlessGame& g) {
      Paint(g, {{0, 0, kW, 31}});
      for (const Rect& r : c.openings) g.paint(r.x, r.y, r.w, r.h, kSky);
    };
    const Reach reach = SearchForAWayOut(paint, x);
    HeadlessGame g(kW, kH);
    paint(g);
    TForm1& form = g.start();
    EXPECT_EQ(BuriedAtTheTop(form, x), !reach.leaves) << c.what;
    EXPECT_EQ(game.playerY, reach.leaves ? 0 : 32) << c.what;
    if (c.digs) {
      EXPECT_GT(reach.statesSeen, 1) << c.what << ": the search never dug";
    }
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
