// The debris a dig throws: its random start, the piece of terrain each particle
// shows, its six drawings along a falling arc, and its slot's life.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dig_scene.h"
#include "game/play/digging.h"

namespace deskdig::testing {
namespace {

// Z digs at (kHoleX, kHoleY) in the dig scene and the pieces start at S = the
// corner + (3, 3).
constexpr int kHoleX = kLeftHoleX;
constexpr int kSX = kHoleX + 3, kSY = kHoleY + 3;
constexpr int kSides[6] = {4, 3, 3, 2, 2, 1};

// The dig scene, started with the figure at (x, y).
TForm1& StartWithFigureAt(HeadlessGame& g, int x, int y) {
  PaintPatternedGround(g);
  return g.startWithFigureAt(x, y);
}

struct Point {
  int x, y;
};

// Where a piece is drawn the k-th time (k = 1 to 6).
Point Drawing(Point start, const DebrisThrow& t, int k) {
  return {start.x + k * t.dx, start.y + k * t.dy + k * (k - 1) / 2};
}

// The side x side block of `from` at (sx, sy) put at (x, y), clipped.
void PutBlock(Picture& to, const Picture& from, int x, int y, int side, int sx, int sy) {
  CopyBlock(to, from, kW, x, y, side, side, sx, sy);
}

Pixel At(const Picture& picture, int x, int y) { return picture[static_cast<std::size_t>(y) * kW + x]; }

TEST(Debris, EverySpawnStartsUpwardsAtTwoToFiveAndSidewaysAtUpToFour) {
  HeadlessGame g(kW, kH);
  TForm1& form = StartWithFigureAt(g, kPX, kPY);
  std::set<int> dxSeen, dySeen;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    for (auto& life : game.debrisLife) life = 0;
    std::srand(seed);
    DigHole(form, 30, 60);
    for (int slot = 0; slot < 4; ++slot) {
      ASSERT_EQ(game.debrisLife[slot], 7) << seed;
      ASSERT_EQ(game.debrisX[slot], 33) << seed;
      ASSERT_EQ(game.debrisY[slot], 63) << seed;
      ASSERT_GE(game.debrisDX[slot], -4) << seed;
      ASSERT_LE(game.debrisDX[slot], 4) << seed;
      ASSERT_GE(game.debrisDY[slot], -5) << seed;
      ASSERT_LE(game.debrisDY[slot], -2) << seed;
      dxSeen.insert(game.debrisDX[slot]);
      dySeen.insert(game.debrisDY[slot]);
    }
    ASSERT_EQ(game.debrisLife[4], 0);
  }
  EXPECT_EQ(dxSeen.size(), 9u) << "every sideways speed from -4 to 4 turns up";
  EXPECT_EQ(dySeen.size(), 4u) << "every upward speed from 2 to 5 turns up";
}

TEST(Debris, EachPieceTakesFourDrawsAndShowsTheTerrainFromBeforeTheDig) {
  for (unsigned seed : {1u, 2u, 3u, 77u, 2024u}) {
    HeadlessGame g(kW, kH);
    TForm1& form = StartWithFigureAt(g, kPX, kPY);
    const Picture launch = g.screen().pixels();
    const auto throws = PredictThrows(seed, 4);
    std::srand(seed);
    g.hold('Z');
    g.tick();

    EXPECT_EQ(RandDrawsSince(seed), 16) << seed;
    Picture screen = launch;
    StampRoundedHole(screen, kW, kHoleX, kHoleY, kSky);
    StampFigure(screen, kW, kPX, kPY, kFigureFrames[0]);
    for (int slot = 0; slot < 4; ++slot) {
      const DebrisThrow& t = throws[slot];
      EXPECT_EQ(game.debrisDX[slot], t.dx) << seed << " slot " << slot;
      EXPECT_EQ(game.debrisDY[slot], t.dy + 1) << seed << " slot " << slot;
      // The tile: the 4x4 block of terrain at the corner + (ox, oy), as it was before the hole.
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
          ASSERT_EQ(form.Image2->Canvas()->Pixels(4 * slot + c, r), At(launch, kHoleX + t.ox + c, kHoleY + t.oy + r))
              << seed << " slot " << slot << " tile pixel " << c << "," << r;
        }
      }
      // Later slots are drawn over earlier ones, all over the hole and the figure.
      const Point p = Drawing({kSX, kSY}, t, 1);
      PutBlock(screen, launch, p.x, p.y, 4, kHoleX + t.ox, kHoleY + t.oy);
    }
    EXPECT_TRUE(SamePicture(g.screen().pixels(), screen, kW)) << seed;
  }
}

TEST(Debris, APieceIsDrawnOnSixTicksShrinkingAlongItsArcThenItsSlotIsFree) {
  for (unsigned seed : {4u, 5u, 6u, 1000u, 4242u, 65535u}) {
    HeadlessGame g(kW, kH);
    TForm1& form = StartWithFigureAt(g, kPX, kPY);
    const Picture launch = g.screen().pixels();
    const auto throws = PredictThrows(seed, 4);
    std::srand(seed);

    Picture world = launch, screen = launch;
    FillRect(world, kW, kHoleX, kHoleY, 8, 8, kSky);
    StampRoundedHole(screen, kW, kHoleX, kHoleY, kSky);
    struct Drawn {
      Point at;
      int side;
    };
    std::vector<Drawn> lastTick;
    for (int k = 0; k <= 6; ++k) {  // ticks T to T + 6
      g.hold('Z', k == 0);
      g.tick();
      // What the previous tick drew is restored from the world, holes included.
      for (const Drawn& d : lastTick) PutBlock(screen, world, d.at.x, d.at.y, d.side, d.at.x, d.at.y);
      lastTick.clear();
      StampFigure(screen, kW, kPX, kPY, kFigureFrames[0]);
      for (int slot = 0; k <= 5 && slot < 4; ++slot) {
        const DebrisThrow& t = throws[slot];
        const Point p = Drawing({kSX, kSY}, t, k + 1);
        PutBlock(screen, launch, p.x, p.y, kSides[k], kHoleX + t.ox, kHoleY + t.oy);
        lastTick.push_back({p, kSides[k]});
      }
      ASSERT_TRUE(SamePicture(g.screen().pixels(), screen, kW)) << seed << ", tick T+" << k;
      for (int slot = 0; slot < 4; ++slot) {
        ASSERT_EQ(game.debrisLife[slot], k <= 5 ? 6 - k : 0) << seed << ", tick T+" << k;
      }
    }
    // A freed slot keeps the place where its piece was last drawn.
    const Point last = Drawing({kSX, kSY}, throws[3], 6);
    EXPECT_EQ(game.debrisX[3], last.x) << seed;
    EXPECT_EQ(game.debrisY[3], last.y) << seed;
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, kW)) << seed << ": debris never reaches the world";
  }
}

TEST(Debris, ASlotIsTakenAgainFromTheSeventhTickAfterItsSpawn) {
  HeadlessGame g(kW, kH);
  StartWithFigureAt(g, kPX, kPY);
  g.hold('Z');
  g.tick();  // T
  g.hold('Z', false);
  g.tick(5);  // T + 1 to T + 5
  g.hold('X');
  g.tick();  // T + 6: slots 0 to 3 are still live when X digs
  g.hold('X', false);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(game.debrisLife[slot], slot < 4 ? 0 : 6) << "slot " << slot;

  game.playerX = 20;  // fresh ground for Z
  g.hold('Z');
  g.tick();  // T + 7
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(game.debrisLife[slot], slot < 4 ? 6 : 5) << "slot " << slot;
  EXPECT_EQ(game.debrisX[0] - game.debrisDX[0], 20 - 6 + 3) << "slot 0 now belongs to the new hole";
}

TEST(Debris, PiecesShowOverTheFigureAndTheGoal) {
  for (unsigned seed : {11u, 12u, 13u}) {
    HeadlessGame g(kW, kH);
    StartWithFigureAt(g, kPX, kPY);
    const Picture launch = g.screen().pixels();
    const auto throws = PredictThrows(seed, 4);
    std::srand(seed);
    g.hold('Z');
    g.tick();  // T
    g.hold('Z', false);
    const DebrisThrow& t = throws[3];  // the last slot drawn shows whole
    auto expectTile = [&](Point p, int side, const char* over) {
      for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
          EXPECT_EQ(g.screen().at(p.x + c, p.y + r), At(launch, kHoleX + t.ox + c, kHoleY + t.oy + r))
              << seed << " over the " << over << " at " << p.x + c << "," << p.y + r;
        }
      }
    };

    // On T + 1 the figure's middle column, white on every row, lies under the piece.
    const Point second = Drawing({kSX, kSY}, t, 2);
    game.playerX = second.x - 2;
    game.playerY = second.y - 2;
    g.tick();
    ASSERT_EQ(game.playerX, second.x - 2);
    ASSERT_GE(game.playerY, second.y - 2);
    ASSERT_LE(game.playerY, second.y);
    expectTile(second, 3, "figure");

    // On T + 2 the piece flies through the middle of the goal; the figure is far away.
    const Point third = Drawing({kSX, kSY}, t, 3);
    game.playerX = 4;
    game.playerY = kPY;
    game.goalX = third.x - 5;
    game.goalY = third.y - 5;
    g.tick();
    ASSERT_EQ(game.score, 0);
    ASSERT_NE(game.blinkCounter, 0) << "the goal is painted this tick";
    expectTile(third, 2, "goal");
  }
}

TEST(Debris, ANewLifeDropsFlyingPiecesAndLeavesTheirSquaresOnTheScreen) {
  HeadlessGame g(kW, kH);
  TForm1& form = StartWithFigureAt(g, 20, kPY);  // the new life's figure falls at x = 60, far off
  g.hold('Z');
  g.tick();
  g.hold('Z', false);
  g.tick();
  const Picture flying = g.screen().pixels();
  ASSERT_NE(game.debrisLife[0], 0);

  form.sucide1Click(nullptr);
  ParkGoal();
  for (int slot = 0; slot < kDebrisSlots; ++slot) ASSERT_EQ(game.debrisLife[slot], 0) << "slot " << slot;
  g.tick(8);
  // Around the hole nothing is erased or drawn again.
  const Box around{0, 20, 45, kH - 20};
  ASSERT_TRUE(SamePicture(PartOf(g.screen().pixels(), kW, around), PartOf(flying, kW, around), around.w));
}

}  // namespace
}  // namespace deskdig::testing
