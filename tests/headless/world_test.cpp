// The world snapshot, the background colour, pixel reads, holes and restores.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "headless_game.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {
namespace {

constexpr Pixel kMarker = 0x00123456u;  // a window painted over the screen after the launch

// A small desktop: sky, a ground band, a "window" and a one-pixel line.
void PaintDesktop(HeadlessGame& g) {
  g.paint(0, 60, 80, 20, kGround);
  g.paint(10, 10, 30, 20, 0x00C0C0C0);
  g.paint(50, 25, 20, 1, kBlack);
}

TEST(World, SnapshotIsTheScreenAtStart) {
  HeadlessGame g(80, 80);
  PaintDesktop(g);
  const auto before = g.screen().pixels();
  TForm1& form = g.start();
  ASSERT_TRUE(SamePicture(WorldPicture(form), before, 80));
  EXPECT_EQ(g.screen().pixels(), before) << "starting the game draws nothing";
}

TEST(World, BackgroundIsSampledAtTheLeftEdgeHalfWayDownTruncating) {
  struct Case {
    int height, row;
  };
  for (Case c : {Case{768, 384}, Case{601, 300}, Case{13, 6}}) {
    HeadlessGame g(20, c.height, kGround);
    g.paint(0, c.row, 1, 1, kSky);
    TForm1& form = g.start();
    EXPECT_EQ(game.backgroundColor, kSky) << "height " << c.height;
    EXPECT_FALSE(IsOpen(form, 0, c.row - 1));
    EXPECT_FALSE(IsOpen(form, 0, c.row + 1));
  }
}

TEST(World, ReadsOutsideTheSnapshotAreInvalidAndSolid) {
  HeadlessGame g(40, 30);
  TForm1& form = g.start();
  struct Point {
    int x, y;
  };
  for (Point p : {Point{-1, 0}, Point{0, -1}, Point{40, 0}, Point{0, 30}, Point{-1, -1}, Point{40, 30}}) {
    EXPECT_EQ(WorldPixel(form, p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
    EXPECT_FALSE(IsOpen(form, p.x, p.y));
  }
  EXPECT_EQ(WorldPixel(form, 39, 29), kSky);
  EXPECT_TRUE(IsOpen(form, 39, 29));
}

TEST(World, AColourOneBitOffIsSolid) {
  HeadlessGame g(40, 30);
  for (int bit = 0; bit < 24; ++bit) g.paint(bit, 0, 1, 1, kSky ^ (1u << bit));
  TForm1& form = g.start();
  for (int bit = 0; bit < 24; ++bit) EXPECT_FALSE(IsOpen(form, bit, 0)) << "bit " << bit;
}

TEST(World, CarveHoleOpensTheSquareInTheWorldAndARoundedHoleOnScreen) {
  HeadlessGame g(40, 40, kSky);
  g.paint(0, 24, 40, 16, kGround);
  TForm1& form = g.start();
  CarveHole(form, 10, 26);
  for (int y = 26; y < 34; ++y) {
    for (int x = 10; x < 18; ++x) {
      EXPECT_TRUE(IsOpen(form, x, y)) << x << "," << y;
      const bool corner = (x == 10 || x == 17) && (y == 26 || y == 33);
      EXPECT_EQ(g.screen().at(x, y), corner ? kGround : kSky) << x << "," << y;
    }
  }
  // Nothing around the hole changes.
  for (int x = 9; x < 19; ++x) {
    EXPECT_EQ(g.screen().at(x, 25), kGround);
    EXPECT_EQ(g.screen().at(x, 34), kGround);
    EXPECT_FALSE(IsOpen(form, x, 34));
  }
}

TEST(World, CarveHoleIsClippedAtEveryEdge) {
  struct Case {
    int x, y;
  };
  for (Case c : {Case{-4, 10}, Case{36, 10}, Case{10, -4}, Case{10, 36}, Case{-7, -7}, Case{39, 39}}) {
    HeadlessGame g(44, 44, kSky);
    g.paint(0, 0, 44, 44, kGround);
    g.paint(0, 22, 1, 1, kSky);
    TForm1& form = g.start();
    CarveHole(form, c.x, c.y);
    for (int y = c.y; y < c.y + 8; ++y) {
      for (int x = c.x; x < c.x + 8; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < 44 && y < 44;
        EXPECT_EQ(IsOpen(form, x, y), inside) << c.x << "," << c.y << ": " << x << "," << y;
      }
    }
  }
}

TEST(World, RestoreFromWorldPaintsTheLaunchPictureBack) {
  HeadlessGame g(80, 80);
  PaintDesktop(g);
  const auto launch = g.screen().pixels();
  TForm1& form = g.start();
  g.paint(0, 0, 80, 80, kMarker);  // a window opened over everything since
  RestoreFromWorld(form, 5, 5, 40, 30);
  Picture expected(80 * 80, kMarker);
  RestoreBlock(expected, launch, 80, 5, 5, 40, 30);
  ASSERT_TRUE(SamePicture(g.screen().pixels(), expected, 80));
}

TEST(World, HoleBrushHoldsTheBackgroundPixelBitForBit) {
  const Pixel odd = 0x00FEFFFF;  // one bit off white: a fill with a colour would get it wrong
  HeadlessGame g(30, 30, kGround);
  g.paint(0, 15, 1, 1, odd);
  TForm1& form = g.start();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(form.Image3->Canvas()->Pixels(x, y), odd);
  }
  EXPECT_EQ(form.Image3->Canvas()->Pixels(8, 0), CLR_INVALID);
}

// The screen at the sample point no longer shows the background: a window
// opened there since the launch, and the hole's corner keeps that window's colour.
// A colour or brush taken from the screen, or taken anew from anything but the
// snapshot's own pixel, would no longer be kSky.
TEST(World, AHoleOverTheSamplePointChangesNeitherBackgroundNorBrush) {
  HeadlessGame g(30, 30, kGround);
  g.paint(0, 15, 1, 1, kSky);
  TForm1& form = g.start();
  g.paint(0, 10, 12, 12, kMarker);
  CarveHole(form, 0, 15);
  ASSERT_EQ(g.screen().at(0, 15), kMarker) << "the hole's corner on the screen";
  form.sucide1Click(nullptr);  // a new life refills the brush
  EXPECT_EQ(game.backgroundColor, kSky);
  EXPECT_EQ(WorldPixel(form, 0, 15), kSky);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(form.Image3->Canvas()->Pixels(x, y), kSky) << x << "," << y;
  }
  // The next hole is carved with it, over the window and into the ground.
  CarveHole(form, 16, 16);
  EXPECT_EQ(g.screen().at(20, 20), kSky);
  EXPECT_TRUE(IsOpen(form, 20, 20));
  EXPECT_FALSE(IsOpen(form, 5, 12)) << "the window is not terrain";
}

// The snapshot and the brush are made at the game start; the debris sheet, sized
// to 256x4 then, only at the first dig, and white until its tiles are written.
TEST(World, TheDebrisSheetIsMadeOnlyAtTheFirstDig) {
  HeadlessGame g(40, 40);
  g.paint(0, 30, 40, 10, kGround);
  TForm1& form = g.start();
  ParkGoal();
  EXPECT_TRUE(form.Image1->HasCanvas() && form.Image3->HasCanvas());
  EXPECT_FALSE(form.Image2->HasCanvas());

  game.playerX = 16;
  game.playerY = 18;
  g.hold(VK_LEFT);  // walk, jump and fall: no dig yet
  g.hold(VK_UP);
  g.tick(20);
  g.hold(VK_LEFT, false);
  g.hold(VK_UP, false);
  g.tick(20);
  form.reset1Click(nullptr);
  ParkGoal();
  EXPECT_FALSE(form.Image2->HasCanvas()) << "nor after a new game";

  game.playerX = 16;
  game.playerY = 18;
  g.hold('Z');
  g.tick();
  ASSERT_NE(game.debrisLife[0], 0) << "dug";
  EXPECT_TRUE(form.Image2->HasCanvas());
  EXPECT_EQ(form.Image2->Canvas()->Pixels(255, 3), kWhite) << "a tile no piece has written";
  EXPECT_EQ(form.Image2->Canvas()->Pixels(256, 0), CLR_INVALID);
  EXPECT_EQ(form.Image2->Canvas()->Pixels(0, 4), CLR_INVALID);
}

}  // namespace
}  // namespace deskdig::testing
