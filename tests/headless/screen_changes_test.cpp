// The screen layer hands the back end only what a batch of drawing changed: on
// its own (a table of batches), and under the game, where a run with the
// savings and one without must show the same screen after every tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "headless_game.h"
#include "play/goal.h"
#include "play/digging.h"
#include "port/screen_changes.h"

namespace deskdig::testing {
namespace {

// A back end that keeps the rectangles it was handed.
class RecordingScreen : public HeadlessScreen {
 public:
  using HeadlessScreen::HeadlessScreen;
  void putScreen(const PixelRect& area, const Pixel* pixels) override {
    puts.push_back(area);
    handedPixels += area.w * area.h;
    HeadlessScreen::putScreen(area, pixels);
  }
  std::vector<PixelRect> puts;
  int handedPixels = 0;
};

struct Drawing {
  PixelRect area;
  Pixel value;
};

struct BatchCase {
  const char* name;
  std::vector<Drawing> first;   // handed over whole: nothing was known
  std::vector<Drawing> second;  // then this batch
  bool forgetBetween;
  std::vector<PixelRect> expected;  // what the second batch hands over
};

TEST(ScreenChanges, EachBatchHandsOverOnlyWhatChanged) {
  constexpr Pixel A = 0x00112233, B = 0x00445566;
  const BatchCase cases[] = {
      {"the same drawing again", {{{5, 5, 6, 12}, A}}, {{{5, 5, 6, 12}, A}}, false, {}},
      {"a changed part", {{{5, 5, 6, 12}, A}}, {{{5, 5, 6, 12}, A}, {{7, 9, 2, 3}, B}}, false, {{7, 9, 2, 3}}},
      {"changed, then put back in the same batch", {{{0, 0, 4, 4}, A}}, {{{0, 0, 4, 4}, B}, {{0, 0, 4, 4}, A}}, false,
       {}},
      {"a restore of the same colour is not the same",
       {{{0, 0, 2, 1}, A}},
       {{{0, 0, 2, 1}, A | kRestored}},
       false,
       {{0, 0, 2, 1}}},
      {"forgotten: handed over again", {{{5, 5, 6, 12}, A}}, {{{5, 5, 6, 12}, A}}, true, {{5, 5, 6, 12}}},
      // Changed pixels with known ones between (drawn now, or before): one
      // rectangle; with a pixel never drawn between: runs that leave it out.
      {"a known gap is bridged", {{{0, 0, 3, 1}, A}}, {{{0, 0, 1, 1}, B}, {{2, 0, 1, 1}, B}}, false, {{0, 0, 3, 1}}},
      {"runs bridge drawn pixels only",
       {{{0, 0, 3, 1}, A}, {{0, 2, 3, 1}, A}},
       {{{0, 0, 1, 1}, B}, {{1, 0, 1, 1}, A}, {{2, 0, 1, 1}, B}, {{0, 2, 1, 1}, B}, {{2, 2, 1, 1}, B}},
       false,
       {{0, 0, 3, 1}, {0, 2, 1, 1}, {2, 2, 1, 1}}},
      // Across a tile's edge: one rectangle on each side.
      {"split at tiles", {}, {{{30, 0, 4, 2}, A}}, false, {{30, 0, 2, 2}, {32, 0, 2, 2}}},
  };
  for (const BatchCase& c : cases) {
    RecordingScreen screen(64, 64);
    ScreenChanges changes;
    for (const Drawing& d : c.first) changes.draw(d.area, [&](int, int) { return d.value; });
    changes.send(screen, false);
    if (c.forgetBetween) changes.forget({0, 0, 64, 64});
    screen.puts.clear();
    for (const Drawing& d : c.second) changes.draw(d.area, [&](int, int) { return d.value; });
    changes.send(screen, false);
    EXPECT_EQ(screen.puts, c.expected) << c.name;
  }
}

TEST(ScreenChanges, ThePictureKeepsOnlyWhereTheGameStillDraws) {
  RecordingScreen screen(1920, 1080);
  ScreenChanges changes;
  // A figure walking across the whole screen, two pixels a batch.
  for (int x = 0; x + 6 <= 1920; x += 2) {
    changes.draw({x, 500, 6, 12}, [](int, int) { return kWhite; });
    changes.send(screen, false);
  }
  EXPECT_LE(changes.tileCount(), 8u) << "tiles the figure left long ago are dropped";
}

// The game with a scripted player on a desktop of a few rectangles: walks,
// jumps, digs both ways, falls off the bottom, collects goals, reset and
// suicide. `every`: every batch hands over everything it drew.
std::vector<Picture> ScreensOfARun(bool every) {
  HeadlessGame g(160, 120);
  g.paint(0, 100, 160, 20, kGround);
  g.paint(20, 60, 50, 8, kGround);
  g.paint(100, 40, 30, 40, 0x00C0C0C0);
  g.start();
  SendEveryDrawing(every);
  std::srand(99);
  game.goalX = 60;
  game.goalY = 80;
  std::mt19937 script(4242);
  std::vector<Picture> screens;
  constexpr int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, kDigLeftKey, kDigRightKey};
  for (int tick = 0; tick < 1500; ++tick) {
    if (tick % 12 == 0) {
      for (int key : kKeys) g.hold(key, script() % 3 == 0);
    }
    if (tick % 500 == 499) g.form().reset1Click(nullptr);
    if (tick % 700 == 350) g.form().sucide1Click(nullptr);
    g.tick();
    screens.push_back(g.screen().pixels());
  }
  return screens;
}

TEST(ScreenChanges, TheScreenAfterEveryTickIsTheSameWithAndWithoutTheSavings) {
  const std::vector<Picture> saving = ScreensOfARun(false);
  const std::vector<Picture> everything = ScreensOfARun(true);
  ASSERT_EQ(saving.size(), everything.size());
  for (std::size_t t = 0; t < saving.size(); ++t) {
    ASSERT_TRUE(SamePicture(saving[t], everything[t], 160)) << "tick " << t;
  }
}

TEST(ScreenChanges, AStandingFigureHandsOverNothingButTheGoalsBlink) {
  auto owned = std::make_unique<RecordingScreen>(120, 80, kSky);
  RecordingScreen& screen = *owned;
  HeadlessGame g(std::move(owned));
  g.paint(0, 60, 120, 20, kGround);
  g.startWithFigureAt(50, 48);
  game.goalX = 10;
  game.goalY = 10;
  g.tick(20);
  ASSERT_EQ(game.playerY, 48) << "the figure stands";
  for (int tick = 0; tick < 32; ++tick) {
    screen.handedPixels = 0;
    const bool blinkEdge = game.blinkCounter == 15 || game.blinkCounter == 0;  // the goal goes, or comes back
    g.tick();
    EXPECT_EQ(screen.handedPixels, blinkEdge ? 12 * 12 : 0) << "tick " << tick << ", blink " << int{game.blinkCounter};
  }
}

}  // namespace
}  // namespace deskdig::testing
