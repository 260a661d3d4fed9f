// Digging with Z and X: when a key digs, where the hole goes, what it looks like,
// and which debris slots a dig takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dig_scene.h"

namespace deskdig::testing {
namespace {

// Slots whose life is not zero, in ascending order, so a whole list can be compared at once.
std::vector<int> LiveSlots() {
  std::vector<int> live;
  for (int slot = 0; slot < kDebrisSlots; ++slot) {
    if (game.debrisLife[slot] != 0) live.push_back(slot);
  }
  return live;
}

// Live pieces parked far off the screen, where erasing and drawing them clip away.
void OccupySlots(const std::vector<int>& slots, int life) {
  // With life 3, as ADigTakesTheLowestFreeSlots uses, a parked piece reads 2 after one tick, which
  // tells it apart from a fresh piece's 6; x = -1000 shows it was not thrown again.
  for (int slot : slots) {
    game.debrisLife[slot] = static_cast<std::int8_t>(life);
    game.debrisX[slot] = -1000;
    game.debrisY[slot] = -1000;
    game.debrisDX[slot] = 0;
    game.debrisDY[slot] = 0;
  }
}

// From `from` up to but not including `to`: Range(0, 62) is slots 0 to 61.
std::vector<int> Range(int from, int to) {
  std::vector<int> slots;
  for (int slot = from; slot < to; ++slot) slots.push_back(slot);
  return slots;
}

TEST(Digging, TwoProbesDecideWhetherAKeyDigs) {
  // The figure stands at (50, 30) on a one-row ledge only as wide as itself, so
  // around it there is nothing to dig unless a case paints it.
  struct Rect {
    int x, y, w, h;
  };
  struct Case {
    const char* what;
    int key;
    std::vector<Rect> solid;
    bool digs;
  };
  // Rows 42 to 59 solid across the screen, covering both solid probes on row 44 and leaving both
  // open probes on row 36 in sky.
  const Rect band{0, 42, 100, 18};
  // For Z the solid probe is (46, 44) and the open probe is (46, 36): the hole corner (44, 42)
  // plus (2, 2) and plus (2, -6). For X the same offsets apply from (56, 42). A key digs only when
  // the solid probe's pixel is ground and the open probe's is not, and the one-pixel cases pin
  // that down.
  const Case cases[] = {
      {"no ground", 'Z', {}, false},
      {"no key", 0, {band}, false},
      {"flat ground, Z", 'Z', {band}, true},
      {"flat ground, X", 'X', {band}, true},
      {"the solid probe's pixel alone, Z", 'Z', {{46, 44, 1, 1}}, true},
      {"one column left of it", 'Z', {{45, 44, 1, 1}}, false},
      {"one column right of it", 'Z', {{47, 44, 1, 1}}, false},
      {"one row above it", 'Z', {{46, 43, 1, 1}}, false},
      {"one row below it", 'Z', {{46, 45, 1, 1}}, false},
      {"the solid probe's pixel alone, X", 'X', {{58, 44, 1, 1}}, true},
      {"one column left of it, X", 'X', {{57, 44, 1, 1}}, false},
      {"one column right of it, X", 'X', {{59, 44, 1, 1}}, false},
      {"one row above it, X", 'X', {{58, 43, 1, 1}}, false},
      {"one row below it, X", 'X', {{58, 45, 1, 1}}, false},
      {"a wall at mid-height, Z", 'Z', {band, {40, 30, 7, 12}}, false},
      {"the open probe's pixel alone solid, Z", 'Z', {band, {46, 36, 1, 1}}, false},
      {"a pixel above it", 'Z', {band, {46, 35, 1, 1}}, true},
      {"a pixel below it", 'Z', {band, {46, 37, 1, 1}}, true},
      {"a pixel left of it", 'Z', {band, {45, 36, 1, 1}}, true},
      {"a pixel right of it", 'Z', {band, {47, 36, 1, 1}}, true},
      {"a wall at mid-height, X", 'X', {band, {58, 30, 7, 12}}, false},
      {"the open probe's pixel alone solid, X", 'X', {band, {58, 36, 1, 1}}, false},
      {"a pixel beside it, X", 'X', {band, {57, 36, 1, 1}}, true},
  };
  for (const Case& c : cases) {
    HeadlessGame g(100, 60);
    // The ledge, on row 42 from x 50 to 55, keeps the figure from falling in every case.
    g.paint(50, 42, 6, 1, kGround);
    for (Rect r : c.solid) g.paint(r.x, r.y, r.w, r.h, kGround);
    const Picture launch = g.screen().pixels();
    TForm1& form = g.startWithFigureAt(50, 30);
    // The throws are predicted first and srand is called again, because PredictThrows uses up rand
    // itself.
    const auto throws = PredictThrows(5, 4);
    std::srand(5);
    if (c.key != 0) g.hold(c.key);
    g.tick();

    EXPECT_EQ(game.playerX, 50) << c.what;
    EXPECT_EQ(game.playerY, 30) << c.what;
    Picture world = launch;
    if (!c.digs) {
      EXPECT_EQ(LiveSlots(), std::vector<int>{}) << c.what;
      // No dig also means no rand draws: the sequence after srand(5) is untouched.
      EXPECT_EQ(RandDrawsSince(5), 0) << c.what;
      EXPECT_TRUE(SamePicture(WorldPicture(form), world, 100)) << c.what;
      continue;
    }
    // The pieces start at the hole's corner + (3, 3): that pins the corner.
    const int holeX = c.key == 'Z' ? 44 : 56, holeY = 42;
    EXPECT_EQ(LiveSlots(), (std::vector<int>{0, 1, 2, 3})) << c.what;
    // After the spawning tick each piece has moved once, so slot 0 sits at the corner + (3, 3) +
    // (dx, dy).
    EXPECT_EQ(game.debrisX[0], holeX + 3 + throws[0].dx) << c.what;
    EXPECT_EQ(game.debrisY[0], holeY + 3 + throws[0].dy) << c.what;
    // In the world the hole is the full 8 x 8 square, for example x 44 to 51 by y 42 to 49 for Z.
    FillRect(world, 100, holeX, holeY, 8, 8, kSky);
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, 100)) << c.what;
  }
}

TEST(Digging, HoldingZOverFlatGroundDigsOnce) {
  HeadlessGame g(kW, kH);
  PaintPatternedGround(g);
  const Picture launch = g.screen().pixels();
  TForm1& form = g.startWithFigureAt(kPX, kPY);
  Picture world = launch;
  FillRect(world, kW, kLeftHoleX, kHoleY, 8, 8, kSky);

  g.hold('Z');
  // Only one dig happens: it turns the solid probe at the corner + (2, 2) to sky, so the
  // still-held Z finds nothing to dig on later ticks.
  for (int tick = 1; tick <= 10; ++tick) {
    g.tick();
    // The first dig's pieces age away; no second dig adds any.
    const std::vector<int> expected = tick <= 6 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{};
    EXPECT_EQ(LiveSlots(), expected) << "tick " << tick;
    if (tick <= 6) {
      // Life drops by one per tick from 7: it is 6 after tick 1 and 1 after tick 6, and the slots
      // are free on tick 7.
      EXPECT_EQ(game.debrisLife[0], 7 - tick) << "tick " << tick;
    }
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, kW)) << "tick " << tick;
    EXPECT_EQ(game.playerX, kPX);
    EXPECT_EQ(game.playerY, kPY) << "the hole does not reach under the foot probe";
  }
}

TEST(Digging, ZAndXTogetherDigTwoHolesAndThrowEightPiecesInOneTick) {
  for (unsigned seed : {1u, 99u, 31337u}) {
    HeadlessGame g(kW, kH);
    PaintPatternedGround(g);
    const Picture launch = g.screen().pixels();
    TForm1& form = g.startWithFigureAt(kPX, kPY);
    const auto throws = PredictThrows(seed, 8);
    std::srand(seed);
    g.hold('Z');
    g.hold('X');
    g.tick();

    ASSERT_EQ(LiveSlots(), Range(0, 8)) << seed;
    // Z digs first: its four pieces take the first four slots and draws.
    for (int slot = 0; slot < 8; ++slot) {
      const int holeX = slot < 4 ? kLeftHoleX : kRightHoleX;
      const DebrisThrow& t = throws[slot];
      EXPECT_EQ(game.debrisLife[slot], 6) << seed << " slot " << slot;
      EXPECT_EQ(game.debrisDX[slot], t.dx) << seed << " slot " << slot;
      // dy + 1, because the spawning tick has already moved the piece once and added one to its
      // vertical speed.
      EXPECT_EQ(game.debrisDY[slot], t.dy + 1) << seed << " slot " << slot;
      EXPECT_EQ(game.debrisX[slot], holeX + 3 + t.dx) << seed << " slot " << slot;
      EXPECT_EQ(game.debrisY[slot], kHoleY + 3 + t.dy) << seed << " slot " << slot;
    }
    // Four draws for each of the eight pieces.
    EXPECT_EQ(RandDrawsSince(seed), 32) << seed;
    Picture world = launch;
    FillRect(world, kW, kLeftHoleX, kHoleY, 8, 8, kSky);
    FillRect(world, kW, kRightHoleX, kHoleY, 8, 8, kSky);
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, kW)) << seed;
  }
}

TEST(Digging, HolesAreRoundedOnScreenAndSquareInTheWorldAndClipAtTheBottom) {
  // Every debris slot is taken, so a dig throws nothing and the picture shows
  // the holes alone.
  struct Case {
    const char* what;
    int height, groundTop, playerY;
  };
  const Case cases[] = {
      {"well inside the screen", 80, 50, 38},
      {"two rows below the screen", 60, 54, 42},
      {"ground on the last two rows only", 60, 58, 46},
      {"figure on the bottom edge, holes wholly below", 60, 60, 48},
  };
  for (const Case& c : cases) {
    HeadlessGame g(kW, c.height);
    PaintPattern(g, 0, c.groundTop, kW, c.height - c.groundTop);
    const Picture launch = g.screen().pixels();
    TForm1& form = g.startWithFigureAt(kPX, c.playerY);
    // Every slot is busy, so no debris is drawn over the holes, and a dig with no free slot draws
    // no rand at all.
    OccupySlots(Range(0, kDebrisSlots), 7);
    std::srand(8);
    g.hold('Z');
    g.hold('X');
    g.tick();

    // With 60 rows, playerY 42 puts the hole on rows 54 to 61, two rows below the edge, and
    // playerY 48 puts it at row 60, wholly below.
    const int holeY = c.playerY + 12;
    Picture screen = launch, world = launch;
    for (int holeX : {kPX - 6, kPX + 6}) {
      // The screen shows the rounded hole and the world gets the square one, both clipped at the
      // bottom.
      StampRoundedHole(screen, kW, holeX, holeY, kSky);
      FillRect(world, kW, holeX, holeY, 8, 8, kSky);
    }
    StampFigure(screen, kW, kPX, c.playerY, kFigureFrames[0]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), screen, kW)) << c.what;
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, kW)) << c.what;
    EXPECT_EQ(game.playerY, c.playerY) << c.what;
    EXPECT_EQ(RandDrawsSince(8), 0) << c.what << ": no free slot, no draws";
  }
}

TEST(Digging, BelowTheBottomEdgeIsSolidSoTheFigureThereDigsAndThrows) {
  HeadlessGame g(kW, 60);
  const Picture launch = g.screen().pixels();
  // No ground at all: at y 48 the solid probe is on row 62, below the 60-row screen, which counts
  // as solid, and the open probe on row 54 is sky.
  TForm1& form = g.startWithFigureAt(kPX, 48);
  g.hold('X');
  g.tick();
  EXPECT_EQ(LiveSlots(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(SamePicture(WorldPicture(form), launch, kW)) << "the hole lies wholly below the screen";
}

TEST(Digging, TheFigureWalksIntoAFreshHoleAndFallsToItsFloor) {
  HeadlessGame g(kW, kH);
  PaintPatternedGround(g);
  g.startWithFigureAt(kPX, kPY);
  g.hold('Z');
  g.tick();
  g.hold('Z', false);
  ASSERT_EQ(LiveSlots().size(), 4u);

  g.hold(VK_LEFT);
  g.tick();  // the foot probe was still on solid ground as this tick began
  g.hold(VK_LEFT, false);
  // A step left moves the figure 2 pixels.
  EXPECT_EQ(game.playerX, kPX - 2);
  EXPECT_EQ(game.playerY, kPY);
  // Now the foot probe is in the hole's column: four falls to its bottom row.
  for (int expectedY : {kPY + 2, kPY + 4, kPY + 6, kPY + 8, kPY + 8, kPY + 8}) {
    g.tick();
    // Falls are 2 pixels each, so four falls take y from kPY to kPY + 8. There y + 12 = kPY + 20
    // is the first row under the hole's rows kPY + 12 to kPY + 19, so the figure stays.
    EXPECT_EQ(game.playerY, expectedY);
  }
}

TEST(Digging, ADigTakesTheLowestFreeSlots) {
  struct Case {
    std::vector<int> live, taken;
  };
  // Each case lists the slots already live and the slots the dig should take: free slots fill from
  // 0 upwards, up to four. With slots 1 to 63 live only slot 0 is free, and with all 64 live none
  // is.
  const Case cases[] = {
      {{}, {0, 1, 2, 3}},
      {{0, 2}, {1, 3, 4, 5}},
      {{1, 3, 5, 7}, {0, 2, 4, 6}},
      {Range(0, 62), {62, 63}},
      {Range(1, 64), {0}},
      {Range(0, 64), {}},
  };
  for (const Case& c : cases) {
    HeadlessGame g(kW, kH);
    PaintPatternedGround(g);
    const Picture launch = g.screen().pixels();
    TForm1& form = g.startWithFigureAt(kPX, kPY);
    OccupySlots(c.live, 3);
    const auto throws = PredictThrows(77, 4);
    std::srand(77);
    g.hold('Z');
    g.tick();

    for (int slot = 0; slot < kDebrisSlots; ++slot) {
      const bool wasLive = std::find(c.live.begin(), c.live.end(), slot) != c.live.end();
      const auto taken = std::find(c.taken.begin(), c.taken.end(), slot);
      // Life after the tick: a parked piece has 3 - 1 = 2, a freshly taken one 6, and any other 0.
      const int expected = wasLive ? 2 : taken != c.taken.end() ? 6 : 0;
      ASSERT_EQ(game.debrisLife[slot], expected) << "slot " << slot << " with " << c.live.size() << " live";
      if (taken != c.taken.end()) {
        // The n-th piece taken gets the n-th set of draws.
        const DebrisThrow& t = throws[static_cast<std::size_t>(taken - c.taken.begin())];
        EXPECT_EQ(game.debrisX[slot], kLeftHoleX + 3 + t.dx) << "slot " << slot;
        EXPECT_EQ(game.debrisY[slot], kHoleY + 3 + t.dy) << "slot " << slot;
      } else if (wasLive) {
        EXPECT_EQ(game.debrisX[slot], -1000) << "a live piece is not thrown again";
      }
    }
    // Four draws per piece taken: 16, 16, 16, 8, 4 and 0 across the cases.
    EXPECT_EQ(RandDrawsSince(77), 4 * static_cast<int>(c.taken.size())) << c.live.size() << " live";
    Picture world = launch;
    FillRect(world, kW, kLeftHoleX, kHoleY, 8, 8, kSky);
    EXPECT_TRUE(SamePicture(WorldPicture(form), world, kW)) << "the hole is carved even without free slots";
  }
}

}  // namespace
}  // namespace deskdig::testing
