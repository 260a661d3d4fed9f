// The frame tick as the player sees it: standing, jumping, falling and walking
// against single-pixel probes of the launch picture, the screen's edges, and the
// figure erased and drawn again, checked pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "headless_game.h"

namespace deskdig::testing {
namespace {

// A colour that neither the ground nor the black terrain uses, so after a tick any pixel still
// showing it was left alone, and any pixel that lost it was either restored from the launch
// picture or covered by the figure.
constexpr Pixel kMarker = 0x00123456u;  // painted over the screen between ticks

// The picture with the figure drawn where the player now stands.
Picture WithFigure(Picture picture, int width) {
  // Reads the position and walk frame as they are after the tick under test, so the expected
  // picture shows the figure where that tick put it; the picture is taken by value, so the
  // caller's copy stays as it was.
  StampFigure(picture, width, game.playerX, game.playerY, kFigureFrames[game.walkFrame]);
  return picture;
}

// The picture with the player's 6x12 box at (x, y) as it was at launch.
Picture WithBoxRestored(Picture picture, const Picture& launch, int width, int x, int y) {
  // A moving tick puts this launch box back over the spot the figure left; pixels outside the box
  // keep whatever they held.
  RestoreBlock(picture, launch, width, x, y, kFigureWidth, kFigureHeight);
  return picture;
}

// The ground starts at row 30 and the figure stands at y 18, so its foot probe, twelve rows below
// its top, lands on the ground's first row and no tick moves it.
TEST(Standing, RepaintsTheFigureInPlaceAndRestoresNothing) {
  struct Case {
    int frame;
    bool downHeld;  // the Down key plays no part
  };
  // Both walk frames are drawn as they are; the third case holds Down with frame 0 to show that it
  // changes nothing.
  for (Case c : {Case{0, false}, Case{1, false}, Case{0, true}}) {
    HeadlessGame g(40, 40);
    g.paint(0, 30, 40, 10, kGround);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(16, 18, c.frame);
    g.hold(VK_DOWN, c.downHeld);
    g.tick();
    // Nothing moved, so the first tick only adds the figure to the untouched launch picture.
    EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << "frame " << c.frame;
    for (int i = 0; i < 3; ++i) {
      // The marker covers columns 12 to 25 and rows 14 to 33, around the box at columns 16 to 21
      // and rows 18 to 29; it survives everywhere except under the figure, so a standing tick
      // restores nothing from launch.
      g.paint(12, 14, 14, 20, kMarker);  // over the figure and around it
      const Picture expected = WithFigure(g.screen().pixels(), 40);
      g.tick();
      EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, 40)) << "frame " << c.frame << " tick " << i;
    }
    EXPECT_EQ(game.playerX, 16);
    EXPECT_EQ(game.playerY, 18);
    EXPECT_EQ(game.walkFrame, c.frame);
    EXPECT_EQ(game.jumpTicks, 0);
  }
}

// Ground from row 40 gives y 28 a solid foot, and three quiet ticks show the figure resting there
// before Up is held.
TEST(Jumping, HeldUpJumpsFromTheFirstTickAndEveryEighteenTicks) {
  HeadlessGame g(40, 60);
  g.paint(0, 40, 40, 20, kGround);
  const Picture launch = g.screen().pixels();
  g.startWithFigureAt(16, 28);
  g.tick(3);
  ASSERT_EQ(game.playerY, 28);
  g.hold(VK_UP);
  for (int k = 1; k <= 54; ++k) {
    g.tick();
    const int phase = (k - 1) % 18;
    // Phases 0 to 8 rise two rows a tick from 26 to 10, and phases 9 to 17 fall from 12 back to
    // 28; at k 19 the phase is 0 again and a new jump starts the tick after landing, which gives
    // the cycle of 18.
    const int expectedY = phase < 9 ? 26 - 2 * phase : 10 + 2 * (phase - 8);
    ASSERT_EQ(game.playerY, expectedY) << "tick " << k;
    // jumpTicks counts the rises still to come: 8 after the first rise, 0 at the apex at y 10, and
    // 0 all through the fall.
    ASSERT_EQ(game.jumpTicks, phase < 9 ? 8 - phase : 0) << "tick " << k;
    ASSERT_EQ(game.playerX, 16);
    ASSERT_EQ(game.walkFrame, 0);
    // The screen matches launch plus one figure on every tick, so each move restores the box it
    // left and no trail builds up.
    ASSERT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << "tick " << k;
  }
}

TEST(Jumping, UpDuringAJumpNeitherLengthensNorRaisesIt) {
  struct Schedule {
    const char* name;
    bool (*upHeld)(int tick);
  };
  // Every schedule holds Up on tick 1; later presses come during the rise (ticks 4 to 6) or the
  // fall (tick 13), when the feet are off the ground.
  const Schedule schedules[] = {
      {"held throughout", [](int) { return true; }},
      {"tapped", [](int tick) { return tick == 1; }},
      {"tapped, then again mid-jump and on the way down",
       [](int tick) { return tick == 1 || (tick >= 4 && tick <= 6) || tick == 13; }},
  };
  std::vector<int> reference;
  for (const Schedule& s : schedules) {
    HeadlessGame g(40, 60);
    g.paint(0, 40, 40, 20, kGround);
    g.startWithFigureAt(16, 28);
    std::vector<int> heights;
    for (int tick = 1; tick <= 18; ++tick) {
      g.hold(VK_UP, s.upHeld(tick));
      g.tick();
      heights.push_back(game.playerY);
    }
    // The first schedule sets the heights that the others must match tick for tick.
    if (reference.empty()) reference = heights;
    EXPECT_EQ(heights, reference) << s.name;
    // After 18 ticks each schedule has made one full jump and is back on the ground at y 28.
    EXPECT_EQ(heights.back(), 28) << s.name;
  }
}

TEST(Jumping, UpIsIgnoredMidJumpEvenWhereTheFeetPassSolidRows) {
  // Two lines on even rows that the rise passes: the foot pixel is solid at the
  // start of ticks 6 and 9, with the jump still under way.
  HeadlessGame g(40, 60);
  g.paint(0, 40, 40, 20, kGround);
  g.paint(10, 30, 20, 1, kBlack);
  g.paint(10, 24, 20, 1, kBlack);
  g.startWithFigureAt(16, 28);
  g.hold(VK_UP);
  for (int k = 1; k <= 9; ++k) {
    g.tick();
    // Nine rises from 28 reach y 10; the foot probe at y plus 12 meets row 30 when y is 18 and row
    // 24 when y is 12, yet jumpTicks counts down as it would in open air.
    ASSERT_EQ(game.playerY, 28 - 2 * k) << "tick " << k;
    ASSERT_EQ(game.jumpTicks, 9 - k) << "tick " << k;
  }
  g.tick();
  EXPECT_EQ(game.playerY, 12) << "back down onto the upper line";
  // Up is still held and the foot is on solid row 24, so the tick after landing rises to 10 and
  // sets jumpTicks to 8 again.
  g.tick();
  EXPECT_EQ(game.playerY, 10) << "and from there at once the next jump";
  EXPECT_EQ(game.jumpTicks, 8);
}

TEST(Jumping, UpInMidAirDoesNothingUntilTheFeetAreOnSolidGround) {
  HeadlessGame g(40, 60);
  g.paint(0, 40, 40, 20, kGround);
  g.startWithFigureAt(16, 0);
  g.hold(VK_UP);
  // Starting at the top with Up held, 14 falls of two rows reach y 28 on the ground at row 40; the
  // held key starts nothing in mid-air and is not kept for later.
  for (int k = 1; k <= 14; ++k) {
    g.tick();
    ASSERT_EQ(game.playerY, 2 * k) << "falling, tick " << k;
    ASSERT_EQ(game.jumpTicks, 0);
  }
  g.tick();
  EXPECT_EQ(game.playerY, 26) << "the tick after landing starts a jump";
  EXPECT_EQ(game.jumpTicks, 8);
}

// Terrain in rows top..bottom, columns left..right, above a figure standing at
// x = 16, y = 28 (head row 28), with Up tapped once. Head and foot probes read
// column 18; head probes read odd rows from y = 24 on (the first rise is not
// probed), foot probes even rows.
TEST(Jumping, CeilingsAndLinesAboveTheHead) {
  struct Case {
    int top, bottom, left, right;
    int jumpTicksAfterFirstRise, apex, rest;
    const char* what;
  };
  // Worked example for the odd line at 23: the jump rises to 24 and stops there, and the foot
  // probes, which read only even rows, let the figure fall back through the line to 28. For the
  // even line at 22, the fall from the apex at 10 is stopped at once, because the foot probe at y
  // 10 reads row 22.
  const Case cases[] = {
      {25, 27, 10, 29, 0, 26, 28, "ceiling 3 thick right above the head ends the jump in its first tick"},
      {24, 27, 10, 29, 0, 26, 28, "ceiling 4 thick"},
      {18, 27, 10, 29, 0, 26, 28, "ceiling 10 thick"},
      {25, 27, 18, 18, 0, 26, 28, "ceiling only over the probed column"},
      {18, 27, 19, 29, 8, 10, 28, "ceiling over all but the probed column: risen through"},
      {27, 27, 10, 29, 8, 10, 28, "1 thick, odd row: jumped through and fallen through"},
      {26, 27, 10, 29, 8, 10, 14, "2 thick: jumped through, then landed on (its even row)"},
      {26, 26, 10, 29, 8, 10, 14, "line on an even row: jumped through, landed on"},
      {22, 22, 10, 29, 8, 10, 10, "line on an even row passed at the top of the jump: landed on at once"},
      {23, 23, 10, 29, 8, 24, 28, "line on an odd row higher up: stops the jump"},
  };
  for (const Case& c : cases) {
    HeadlessGame g(40, 60);
    g.paint(0, 40, 40, 20, kGround);
    // The case bounds are inclusive, so one is added to each span: top 26 and bottom 27 make a
    // block two rows high.
    g.paint(c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1, kBlack);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(16, 28);
    g.hold(VK_UP);
    g.tick();
    // Up is released after the first tick so the figure makes no second jump from where it lands,
    // and rest shows where the single jump ended.
    g.hold(VK_UP, false);
    // Even the ceilings that end the jump let the figure reach 26 on the first tick.
    EXPECT_EQ(game.playerY, 26) << c.what;
    EXPECT_EQ(game.jumpTicks, c.jumpTicksAfterFirstRise) << c.what;
    int apex = game.playerY;
    for (int k = 2; k <= 30; ++k) {
      g.tick();
      apex = std::min(apex, game.playerY);
      // Terrain is part of the launch picture, so ceiling pixels the figure passed over come back
      // when its box is restored.
      ASSERT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << c.what << ", tick " << k;
    }
    EXPECT_EQ(apex, c.apex) << c.what;
    EXPECT_EQ(game.playerY, c.rest) << c.what;
  }
}

// The figure falls at x = 16 from the top; the foot probe reads column 18.
TEST(Falling, TwoPixelsATickOntoTheFirstSolidEvenRowUnderTheProbe) {
  struct Case {
    int top, bottom, left, right, rest;
    const char* what;
  };
  // rest is the y at which the foot probe, y plus 12 in column 18, first meets a solid even row: a
  // line at 24 holds the figure at 12, a floor whose top is the odd row 31 is first met at row 32,
  // giving 20, and if nothing is met, the ground at row 50 gives 38.
  const Case cases[] = {
      {25, 25, 10, 29, 38, "line on an odd row: fallen through to the ground"},
      {24, 24, 10, 29, 12, "line on an even row: stands on it"},
      {31, 49, 10, 29, 20, "floor with an odd top row: the figure's bottom row on it"},
      {30, 49, 10, 29, 18, "floor with an even top row: stands on it"},
      {30, 49, 18, 18, 18, "a post one pixel wide under the probe: stands on it"},
      {30, 49, 19, 29, 38, "floor under all but the probed column: fallen through"},
  };
  for (const Case& c : cases) {
    HeadlessGame g(40, 60);
    g.paint(0, 50, 40, 10, kGround);
    g.paint(c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1, kBlack);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(16, 0);
    for (int k = 1; k <= 30; ++k) {
      g.tick();
      // Every rest is even and the fall starts at 0, so the figure reaches rest after rest/2 ticks
      // and stays there.
      ASSERT_EQ(game.playerY, std::min(2 * k, c.rest)) << c.what << ", tick " << k;
      ASSERT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << c.what << ", tick " << k;
    }
  }
}

// A wall one pixel wide, columns of the other parity than playerX for the left
// probe and of the same parity for the right one.
TEST(Moving, OnlyTheBoxWhereTheTickBeganIsRestored) {
  struct Case {
    int startY, key, endX, endY;
    const char* what;
  };
  // Each case moves the figure once from x 20: a step of two columns, a rise of two rows, or a
  // fall of two rows from y 10 with key 0, meaning no key held.
  const Case cases[] = {
      {18, VK_RIGHT, 22, 18, "a step right"},
      {18, VK_LEFT, 18, 18, "a step left"},
      {18, VK_UP, 20, 16, "a rise"},
      {10, 0, 20, 12, "a fall"},
  };
  for (const Case& c : cases) {
    HeadlessGame g(60, 40);
    g.paint(0, 30, 60, 10, kGround);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(20, c.startY);
    if (c.key != 0) g.hold(c.key);
    g.paint(10, 0, 26, 36, kMarker);  // say, a window opened over the figure
    const Picture marked = g.screen().pixels();
    g.tick();
    ASSERT_EQ(game.playerX, c.endX) << c.what;
    ASSERT_EQ(game.playerY, c.endY) << c.what;
    // The expected picture takes back from launch only the box at (20, startY) and then draws the
    // figure at its new place; marker everywhere else stays.
    EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(WithBoxRestored(marked, launch, 60, 20, c.startY), 60), 60))
        << c.what;
  }
}

// Each wall covers rows 0 to 29, which include the side probe row 24, y 18 plus 6. Stepping from
// 20, the right probe x plus 6 reads only even columns and the left probe x minus 1 reads only odd
// ones.
TEST(Walking, AOnePixelWallStopsTheFigureFromOneSideOnly) {
  struct Case {
    int wall, startX, key, endX;
    const char* what;
  };
  const Case cases[] = {
      {30, 20, VK_RIGHT, 24, "even wall from the left: stopped"},
      {31, 20, VK_RIGHT, 40, "odd wall from the left: walked through"},
      {31, 40, VK_LEFT, 32, "odd wall from the right: stopped"},
      {30, 40, VK_LEFT, 20, "even wall from the right: walked through"},
  };
  for (const Case& c : cases) {
    HeadlessGame g(60, 40);
    g.paint(0, 30, 60, 10, kGround);
    g.paint(c.wall, 0, 1, 30, kBlack);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(c.startX, 18);
    g.hold(c.key);
    for (int k = 1; k <= 10; ++k) {
      g.tick();
      ASSERT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 60), 60)) << c.what << ", tick " << k;
    }
    EXPECT_EQ(game.playerX, c.endX) << c.what;
    // Each step toggles the frame, so the frame is the step count mod 2; from 20 to 24 is two
    // steps, giving frame 0.
    EXPECT_EQ(game.walkFrame, (std::abs(c.endX - c.startX) / 2) % 2) << c.what;
    EXPECT_EQ(game.playerY, 18);
  }
}

// The left step is taken first and the right step from there; x ends at 20, but the figure moved,
// so its box is restored as for any move.
TEST(Walking, LeftAndRightTogetherStepBackAndRestoreTheBox) {
  for (int frame : {0, 1}) {
    HeadlessGame g(60, 40);
    g.paint(0, 30, 60, 10, kGround);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(20, 18, frame);
    g.hold(VK_LEFT);
    g.hold(VK_RIGHT);
    g.paint(16, 14, 14, 20, kMarker);
    Picture expected = WithFigure(WithBoxRestored(g.screen().pixels(), launch, 60, 20, 18), 60);
    g.tick();
    EXPECT_EQ(game.playerX, 20);
    EXPECT_EQ(game.walkFrame, frame) << "toggled twice";
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, 60)) << "frame " << frame;
  }

  // The right probe is made from where the left step went: column 24, not 26.
  HeadlessGame g(60, 40);
  g.paint(0, 30, 60, 10, kGround);
  // The pixel is at row 24, the side probe row for y 18, and at column 24, the right probe for x
  // 18.
  g.paint(24, 24, 1, 1, kBlack);
  const Picture launch = g.screen().pixels();
  g.startWithFigureAt(20, 18);
  g.hold(VK_LEFT);
  g.hold(VK_RIGHT);
  g.tick();
  EXPECT_EQ(game.playerX, 18);
  EXPECT_EQ(game.walkFrame, 1);
  // Only the left step was taken, so the frame is 1, and the box at 20 is restored, leaving one
  // figure at 18.
  EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 60), 60));
}

// The figure first rises from 28 to 26 or falls from 0 to 2, and only then steps; the side probe
// reads row y plus 6 at the new height, 32 or 8, so the row probed before the move, 34 or 6, makes
// no difference.
TEST(Walking, WhileRisingOrFallingTheSideProbeUsesTheNewHeight) {
  struct Case {
    int startY;
    bool up;
    int key, solidX, solidY, endX, endY;
    const char* what;
  };
  const Case cases[] = {
      {28, true, VK_RIGHT, 22, 32, 16, 26, "rising, right pixel solid after the rise"},
      {28, true, VK_RIGHT, 22, 34, 18, 26, "rising, right pixel solid only before the rise"},
      {28, true, VK_LEFT, 15, 32, 16, 26, "rising, left pixel solid after the rise"},
      {28, true, VK_LEFT, 15, 34, 14, 26, "rising, left pixel solid only before the rise"},
      {0, false, VK_RIGHT, 22, 8, 16, 2, "falling, right pixel solid after the fall"},
      {0, false, VK_RIGHT, 22, 6, 18, 2, "falling, right pixel solid only before the fall"},
      {0, false, VK_LEFT, 15, 8, 16, 2, "falling, left pixel solid after the fall"},
      {0, false, VK_LEFT, 15, 6, 14, 2, "falling, left pixel solid only before the fall"},
  };
  for (const Case& c : cases) {
    HeadlessGame g(40, 60);
    g.paint(0, 40, 40, 20, kGround);
    g.paint(c.solidX, c.solidY, 1, 1, kBlack);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(16, c.startY);
    g.hold(VK_UP, c.up);
    g.hold(c.key);
    g.tick();
    EXPECT_EQ(game.playerX, c.endX) << c.what;
    EXPECT_EQ(game.playerY, c.endY) << c.what;
    // The frame toggles only when a step is taken, so the blocked cases keep frame 0.
    EXPECT_EQ(game.walkFrame, c.endX == 16 ? 0 : 1) << c.what;
    EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << c.what;
  }
}

TEST(Walking, ABlockedStepMovesNothingAndRestoresNothing) {
  struct Case {
    int key, wall;
  };
  // The left probe is column 19 and the right probe column 26, and the wall's rows 20 to 29
  // include probe row 24.
  for (Case c : {Case{VK_LEFT, 19}, Case{VK_RIGHT, 26}}) {
    HeadlessGame g(60, 40);
    g.paint(0, 30, 60, 10, kGround);
    g.paint(c.wall, 20, 1, 10, kBlack);
    g.startWithFigureAt(20, 18, 1);
    g.hold(c.key);
    // The step is refused, so the figure is only redrawn: the marker around it stays and frame 1
    // is kept.
    for (int k = 1; k <= 3; ++k) {
      g.paint(16, 14, 14, 20, kMarker);
      const Picture expected = WithFigure(g.screen().pixels(), 60);
      g.tick();
      EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, 60)) << "wall at " << c.wall << ", tick " << k;
    }
    EXPECT_EQ(game.playerX, 20);
    EXPECT_EQ(game.walkFrame, 1);
  }
}

TEST(ScreenEdges, NoStepWhoseProbeLiesOffTheScreen) {
  struct Case {
    int startX, key, endX;
  };
  // 40 wide: the left probe is column x - 1, the right one column x + 6.
  for (Case c : {Case{0, VK_LEFT, 0}, Case{2, VK_LEFT, 0}, Case{1, VK_LEFT, -1}, Case{34, VK_RIGHT, 34},
                 Case{32, VK_RIGHT, 34}, Case{33, VK_RIGHT, 35}}) {
    HeadlessGame g(40, 40);
    g.paint(0, 30, 40, 10, kGround);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(c.startX, 18);
    g.hold(c.key);
    g.tick(5);
    EXPECT_EQ(game.playerX, c.endX) << "from " << c.startX;
    // Each case that moves takes exactly one step, which gives frame 1; the others take none.
    EXPECT_EQ(game.walkFrame, c.endX == c.startX ? 0 : 1) << "from " << c.startX;
    EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << "from " << c.startX;
  }
}

TEST(ScreenEdges, AnEvenHighScreenHasAFloorAtTheBottom) {
  // No terrain is painted; after 14 falls the box fills rows 28 to 39, and the foot probe at row
  // 40, just past the last row, holds the figure as ground would.
  HeadlessGame g(40, 40);
  const Picture launch = g.screen().pixels();
  g.startWithFigureAt(16, 0);
  g.tick(14);
  ASSERT_EQ(game.playerY, 28);
  g.tick(5);
  EXPECT_EQ(game.playerY, 28) << "stands on the bottom edge";
  g.hold(VK_UP);
  g.tick();
  EXPECT_EQ(game.playerY, 26) << "and jumps from it";
  EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40));
}

TEST(ScreenEdges, AnOddHighScreenWrapsAFallToTheTopInTheSameTick) {
  // In a 41-row screen the foot probe at y 28 reads row 40, which exists and is open, so the fall
  // continues past the last row where the box fits and wraps to the top.
  HeadlessGame g(40, 41);
  const Picture launch = g.screen().pixels();
  g.startWithFigureAt(16, 0);
  for (int k = 1; k <= 14; ++k) {
    g.tick();
    ASSERT_EQ(game.playerY, 2 * k);
  }
  g.tick();  // the foot pixel is on the last row, open
  EXPECT_EQ(game.playerY, 0);
  EXPECT_EQ(game.playerX, 16);
  EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(launch, 40), 40)) << "erased below, drawn at the top";
  g.tick();
  EXPECT_EQ(game.playerY, 2) << "and falls on";
}

TEST(ScreenEdges, AJumpFromTheTopRowIsPutBackInTheSameTick) {
  HeadlessGame g(40, 40);
  // Ground from row 12 gives the figure at y 0 a solid foot; each rise would take it above the
  // screen, so in the same tick it is set back to row 0 with jumpTicks at 0, and the held Up jumps
  // again on every tick.
  g.paint(10, 12, 30, 28, kGround);
  const Picture launch = g.screen().pixels();
  g.startWithFigureAt(16, 0);
  g.hold(VK_UP);
  for (int k = 1; k <= 3; ++k) {
    g.paint(14, 0, 10, 14, kMarker);
    // The rise moved the figure, so its box is restored before it is drawn again.
    const Picture expected = WithFigure(WithBoxRestored(g.screen().pixels(), launch, 40, 16, 0), 40);
    g.tick();
    EXPECT_EQ(game.playerY, 0) << "tick " << k;
    EXPECT_EQ(game.jumpTicks, 0) << "tick " << k;
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, 40)) << "tick " << k;
  }
}

TEST(NewLife, LeavesTheOldFigureOnTheScreen) {
  HeadlessGame g(60, 40);
  g.paint(0, 30, 60, 10, kGround);
  const Picture launch = g.screen().pixels();
  // sucide1Click puts the new figure at column 30 of 60, on row 0 over open sky; the tick restores
  // only the box at (30, 0) and draws the figure at (30, 2), so the figure at (10, 18) is never
  // erased.
  TForm1& form = g.startWithFigureAt(10, 18);
  g.tick();
  const Picture oldFigure = WithFigure(launch, 60);
  form.sucide1Click(nullptr);
  ParkGoal();
  ASSERT_EQ(game.playerX, 30);
  ASSERT_EQ(game.playerY, 0);
  g.tick();
  ASSERT_EQ(game.playerY, 2);
  EXPECT_TRUE(SamePicture(g.screen().pixels(), WithFigure(oldFigure, 60), 60));
}

}  // namespace
}  // namespace deskdig::testing
