// The game on a scaled desktop: game pixels as s x s blocks of the screen, the
// launch picture kept sharp where the game restores it.
#include "port/scaled_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "game_on_screen.h"
#include "headless_game.h"
#include "platform/headless/headless_screen.h"

namespace deskdig::testing {
namespace {

Pixel Fine(int x, int y) { return static_cast<Pixel>(0x00400000 | ((y & 0xFF) << 8) | (x & 0xFF)); }

// A physical screen whose every pixel differs from its neighbours.
std::unique_ptr<HeadlessScreen> FineScreen(int w, int h, HeadlessScreen::Drawing drawing) {
  auto screen = std::make_unique<HeadlessScreen>(w, h, 0, drawing);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) screen->paint({x, y, 1, 1}, Fine(x, y), false);
  }
  return screen;
}

TEST(ScaledScreen, GameSeesTheCornerOfEachWholeBlock) {
  auto physical = FineScreen(9, 7, HeadlessScreen::Drawing::OnTheDesktop);
  ScaledScreen scaled(std::move(physical), 2);
  ASSERT_EQ(scaled.size(), (PixelSize{4, 3}));  // the odd last column and row are not played on
  std::vector<Pixel> read(4 * 3);
  scaled.capture()->read({0, 0, 4, 3}, read.data(), 4);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(read[y * 4 + x], Fine(2 * x, 2 * y)) << x << "," << y;
  }
  std::vector<Pixel> part(2);
  scaled.capture()->read({2, 1, 2, 1}, part.data(), 2);
  EXPECT_EQ(part, (std::vector<Pixel>{Fine(4, 2), Fine(6, 2)}));
}

TEST(ScaledScreen, DrawingCoversWholeBlocksAndARestoreIsSharp) {
  for (const auto drawing : {HeadlessScreen::Drawing::OnTheDesktop, HeadlessScreen::Drawing::InAnOverlay}) {
    SCOPED_TRACE(drawing == HeadlessScreen::Drawing::OnTheDesktop ? "on the desktop" : "in an overlay");
    auto owned = FineScreen(12, 9, drawing);
    HeadlessScreen& physical = *owned;
    ScaledScreen scaled(std::move(owned), 3);
    scaled.capture();
    const Pixel white[2] = {kWhite, kWhite};
    scaled.put({1, 1, 2, 1}, white);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool drawn = y >= 3 && y < 6 && x >= 3 && x < 9;
        ASSERT_EQ(physical.at(x, y), drawn ? kWhite : Fine(x, y)) << x << "," << y;
      }
    }
    // The written block stays solid; the restored one is the launch picture.
    const Pixel back[2] = {0x00123456u, kRestored | Fine(6, 3)};
    scaled.put({1, 1, 2, 1}, back);
    for (int y = 3; y < 6; ++y) {
      for (int x = 3; x < 9; ++x) ASSERT_EQ(physical.at(x, y), x < 6 ? 0x00123456u : Fine(x, y)) << x << "," << y;
    }
  }
}

TEST(ScaledScreen, OthersDrawingWidensToTheBlocksItTouches) {
  struct Case {
    PixelRect painted, seen;
  } cases[] = {
      {{4, 4, 2, 2}, {2, 2, 1, 1}},      // one block exactly
      {{5, 5, 1, 1}, {2, 2, 1, 1}},      // inside one block
      {{3, 0, 2, 1}, {1, 0, 2, 1}},      // across a block edge
      {{18, 10, 4, 4}, {9, 5, 1, 1}},    // into the partial column and row: clipped
      {{-3, -3, 4, 4}, {0, 0, 1, 1}},    // from outside the screen
      {{20, 0, 1, 12}, {0, 0, 0, 0}},    // only the partial column: nothing
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<HeadlessScreen>(21, 13);
    HeadlessScreen& physical = *owned;
    ScaledScreen scaled(std::move(owned), 2);
    physical.paint(c.painted, kWhite);
    const std::vector<PixelRect> seen = scaled.drawnByOthers();
    if (c.seen.empty()) {
      EXPECT_TRUE(seen.empty()) << c.painted.x;
    } else {
      EXPECT_EQ(seen, std::vector<PixelRect>{c.seen}) << c.painted.x << "," << c.painted.y;
    }
  }
}

// A small desktop in game pixels: sky, a panel, a window standing on the floor.
void PaintDesktop(HeadlessScreen& screen, int s) {
  const auto paint = [&](int x, int y, int w, int h, Pixel p) { screen.paint({x * s, y * s, w * s, h * s}, p, false); };
  paint(0, 0, 160, 6, 0x00303030u);
  paint(0, 70, 160, 30, kGround);
  paint(110, 40, 30, 30, 0x00A0A0A0u);
  paint(112, 42, 26, 4, 0x00800000u);
}

// Runs the same keys on a game at scale 1 and one at scale `s`, and compares the
// two screens after every tick: every rule holds in game pixels.
void ExpectSameGame(int s, HeadlessScreen::Drawing drawing) {
  struct Step {
    int ticks;
    int key;
    bool held;
  } script[] = {{30, 0, false},       {20, VK_RIGHT, true}, {1, VK_RIGHT, false}, {3, 'X', true},
                {1, 'X', false},      {12, 0, false},       {3, 'Z', true},       {1, 'Z', false},
                {1, VK_UP, true},     {15, VK_RIGHT, true}, {1, VK_UP, false},    {40, VK_RIGHT, true},
                {1, VK_RIGHT, false}, {30, VK_LEFT, true},  {1, VK_LEFT, false},  {40, 0, false}};
  HeadlessScreen plain(160, 100, kSky, drawing);
  PaintDesktop(plain, 1);
  auto owned = std::make_unique<HeadlessScreen>(160 * s, 100 * s, kSky, drawing);
  PaintDesktop(*owned, s);
  HeadlessScreen& physical = *owned;
  ScaledScreen scaled(std::move(owned), s);

  std::vector<std::vector<Pixel>> plainFrames;
  {
    GameOnScreen session(plain);
    session.start();
    std::srand(7);
    game.goalX = 70;
    game.goalY = 40;
    for (const Step& step : script) {
      if (step.key != 0) SetKeyHeld(step.key, step.held);
      for (int i = 0; i < step.ticks; ++i) {
        session.tick();
        plainFrames.push_back(plain.pixels());
      }
    }
  }
  GameOnScreen session(scaled);
  session.start();
  std::srand(7);
  game.goalX = 70;
  game.goalY = 40;
  std::size_t frame = 0;
  for (const Step& step : script) {
    if (step.key != 0) SetKeyHeld(step.key, step.held);
    for (int i = 0; i < step.ticks; ++i, ++frame) {
      session.tick();
      const std::vector<Pixel>& expected = plainFrames[frame];
      for (int y = 0; y < 100 * s; ++y) {
        for (int x = 0; x < 160 * s; ++x) {
          ASSERT_EQ(physical.at(x, y), expected[static_cast<std::size_t>(y / s) * 160 + x / s])
              << "tick " << frame << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(ScaledScreen, TheWholeGamePlaysTheSameInBlocks) {
  ExpectSameGame(2, HeadlessScreen::Drawing::OnTheDesktop);
  ExpectSameGame(3, HeadlessScreen::Drawing::InAnOverlay);
}

TEST(ScaledScreen, TheDesktopIsSharpAgainWhereTheFigurePassed) {
  // Fine detail above a block-aligned floor: the figure walks over it and away.
  auto owned = FineScreen(200, 120, HeadlessScreen::Drawing::OnTheDesktop);
  owned->paint({0, 100, 200, 20}, kGround, false);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) owned->paint({x, y, 1, 1}, kSky + static_cast<Pixel>((x + y) % 2), false);
  }
  std::vector<Pixel> launch = owned->pixels();
  HeadlessScreen& physical = *owned;
  ScaledScreen scaled(std::move(owned), 2);
  GameOnScreen session(scaled);
  session.start();
  // Open space is the colour of the block corners' sky: even sums of x + y.
  ParkGoal();
  session.tick(60);
  SetKeyHeld(VK_RIGHT, true);
  session.tick(40);
  SetKeyHeld(VK_RIGHT, false);
  session.tick(2);
  int figure = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (physical.at(x, y) == kWhite) {
        ++figure;
      } else {
        ASSERT_EQ(physical.at(x, y), launch[static_cast<std::size_t>(y) * 200 + x]) << x << "," << y;
      }
    }
  }
  EXPECT_GT(figure, 0);
}

}  // namespace
}  // namespace deskdig::testing
