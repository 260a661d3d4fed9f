// The screen layer hands the back end only what a batch of drawing changed, and
// only pixels the batch drew: on its own (a table of batches), and under the
// game, where a run with the savings and one without must show the same screen
// after every tick, and the savings never write where the game did not draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "headless_game.h"
#include "game/play/goal.h"
#include "game/play/digging.h"
#include "port/screen_changes.h"

namespace deskdig::testing {
namespace {

// A back end that keeps the rectangles it was handed, and which pixels.
class RecordingScreen : public HeadlessScreen {
 public:
  RecordingScreen(int width, int height, Pixel fill = 0)
      : HeadlessScreen(width, height, fill), written(static_cast<std::size_t>(width) * height) {}
  void put(const PixelRect& area, const Pixel* pixels) override {
    puts.push_back(area);
    handedPixels += area.w * area.h;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) written[static_cast<std::size_t>(y * width() + x)] = true;
    }
    HeadlessScreen::put(area, pixels);
  }
  // With `everythingDrawnOver`, others drew over the whole screen before every batch.
  std::vector<PixelRect> drawnByOthers() override {
    std::vector<PixelRect> areas = HeadlessScreen::drawnByOthers();
    if (everythingDrawnOver) areas.push_back({0, 0, width(), size().height});
    return areas;
  }
  bool everythingDrawnOver = false;
  std::vector<PixelRect> puts;
  int handedPixels = 0;
  std::vector<bool> written;  // since the test last cleared it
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
      // Changed pixels with pixels drawn in this batch between: one rectangle.
      // A pixel between them that this batch did not draw is left out, even
      // where its value is known: another program may have drawn there since.
      {"a gap drawn now is bridged", {{{0, 0, 3, 1}, A}}, {{{0, 0, 3, 1}, A}, {{0, 0, 1, 1}, B}, {{2, 0, 1, 1}, B}},
       false, {{0, 0, 3, 1}}},
      {"a gap drawn before, not now, is not", {{{0, 0, 3, 1}, A}}, {{{0, 0, 1, 1}, B}, {{2, 0, 1, 1}, B}}, false,
       {{0, 0, 1, 1}, {2, 0, 1, 1}}},
      {"runs bridge drawn pixels only",
       {{{0, 0, 3, 1}, A}, {{0, 2, 3, 1}, A}},
       {{{0, 0, 1, 1}, B}, {{1, 0, 1, 1}, A}, {{2, 0, 1, 1}, B}, {{0, 2, 1, 1}, B}, {{2, 2, 1, 1}, B}},
       false,
       {{0, 0, 3, 1}, {0, 2, 1, 1}, {2, 2, 1, 1}}},
      // A step: the old 6x12 box restored (every pixel drawn), the figure's
      // cells drawn two pixels on, one of them beyond the box. The box goes in
      // one rectangle, not cut row by row, and the cell beyond it in another;
      // the sky beside the cell was not drawn and is not sent.
      {"a step: the box whole, the cell beyond it",
       {{{4, 0, 6, 12}, A}, {{6, 0, 2, 2}, B}, {{4, 2, 2, 2}, B}, {{8, 4, 2, 2}, B}},
       {{{4, 0, 6, 12}, A}, {{8, 0, 2, 2}, B}, {{6, 2, 2, 2}, B}, {{10, 4, 2, 2}, B}},
       false,
       {{4, 0, 6, 6}, {10, 4, 2, 2}}},
      // Across a tile's edge: one rectangle on each side.
      {"split at tiles", {}, {{{30, 0, 4, 2}, A}}, false, {{30, 0, 2, 2}, {32, 0, 2, 2}}},
  };
  for (const BatchCase& c : cases) {
    RecordingScreen screen(64, 64);
    ScreenChanges changes;
    for (const Drawing& d : c.first) changes.draw(d.area, [&](int, int) { return d.value; });
    changes.send(screen);
    if (c.forgetBetween) changes.forget({0, 0, 64, 64});
    screen.puts.clear();
    for (const Drawing& d : c.second) changes.draw(d.area, [&](int, int) { return d.value; });
    changes.send(screen);
    EXPECT_EQ(screen.puts, c.expected) << c.name;
  }
}

TEST(ScreenChanges, ThePictureKeepsOnlyWhereTheGameStillDraws) {
  RecordingScreen screen(1920, 1080);
  ScreenChanges changes;
  // A figure walking across the whole screen, two pixels a batch.
  for (int x = 0; x + 6 <= 1920; x += 2) {
    changes.draw({x, 500, 6, 12}, [](int, int) { return kWhite; });
    changes.send(screen);
  }
  EXPECT_LE(changes.tileCount(), 8u) << "tiles the figure left long ago are dropped";
}

// How the layer sends a run's batches: only what changed; every drawing
// (SendEveryDrawing); or only what changed, with the whole screen drawn over by
// others before every batch, which hands over exactly what each batch drew.
enum class Sending { Changes, EveryDrawing, ForgettingFirst };

struct RunRecord {
  std::vector<Picture> screens;               // after every tick
  std::vector<std::vector<bool>> written;     // by every tick
  std::vector<std::vector<PixelRect>> puts;   // by every tick
};

constexpr int kRunWidth = 160;
constexpr Pixel kOtherProgram = 0x00ABCDEFu;  // no colour of the desktop or the game

// The game with a scripted player on a desktop of a few rectangles: walks,
// jumps, digs both ways, falls off the bottom, collects goals, reset and
// suicide. With `unreportedPaints` another program paints over the figure's
// neighbourhood every few ticks, and nobody tells the layer.
RunRecord ScriptedRun(Sending sending, bool unreportedPaints = false) {
  auto owned = std::make_unique<RecordingScreen>(kRunWidth, 120, kSky);
  RecordingScreen& screen = *owned;
  HeadlessGame g(std::move(owned));
  g.paint(0, 100, kRunWidth, 20, kGround);
  g.paint(20, 60, 50, 8, kGround);
  g.paint(100, 40, 30, 40, 0x00C0C0C0);
  g.start();
  SendEveryDrawing(sending == Sending::EveryDrawing);
  screen.everythingDrawnOver = sending == Sending::ForgettingFirst;
  std::srand(99);
  game.goalX = 60;
  game.goalY = 80;
  std::mt19937 script(4242);
  RunRecord run;
  constexpr int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, kDigLeftKey, kDigRightKey};
  for (int tick = 0; tick < 1500; ++tick) {
    if (tick % 12 == 0) {
      for (int key : kKeys) g.hold(key, script() % 3 == 0);
    }
    if (tick % 500 == 499) g.form().reset1Click(nullptr);
    if (tick % 700 == 350) g.form().sucide1Click(nullptr);
    if (unreportedPaints && tick % 5 == 0) {
      screen.paint({game.playerX - 4 + static_cast<int>(script() % 8), game.playerY - 4 + static_cast<int>(script() % 8),
                    10, 16},
                   kOtherProgram, /*seen=*/false);
    }
    std::fill(screen.written.begin(), screen.written.end(), false);
    screen.puts.clear();
    g.tick();
    run.screens.push_back(screen.pixels());
    run.written.push_back(screen.written);
    run.puts.push_back(screen.puts);
  }
  return run;
}

TEST(ScreenChanges, TheScreenAfterEveryTickIsTheSameWithAndWithoutTheSavings) {
  const RunRecord saving = ScriptedRun(Sending::Changes);
  for (Sending other : {Sending::EveryDrawing, Sending::ForgettingFirst}) {
    const RunRecord everything = ScriptedRun(other);
    ASSERT_EQ(saving.screens.size(), everything.screens.size());
    for (std::size_t t = 0; t < saving.screens.size(); ++t) {
      ASSERT_TRUE(SamePicture(saving.screens[t], everything.screens[t], kRunWidth)) << "tick " << t;
    }
  }
}

// Another program draws where the game once drew and is never reported: a
// batch must not paint the game's old pixels over it. Forgetting the whole
// screen first makes a batch hand over exactly the pixels it drew, as drawing
// every operation straight onto the screen would; the savings may write fewer.
TEST(ScreenChanges, ABatchWritesOnlyPixelsItDrew) {
  const RunRecord saving = ScriptedRun(Sending::Changes, true);
  const RunRecord direct = ScriptedRun(Sending::ForgettingFirst, true);
  ASSERT_EQ(saving.written.size(), direct.written.size());
  for (std::size_t t = 0; t < saving.written.size(); ++t) {
    for (std::size_t i = 0; i < saving.written[t].size(); ++i) {
      ASSERT_FALSE(saving.written[t][i] && !direct.written[t][i])
          << "tick " << t << " wrote (" << i % kRunWidth << ", " << i / kRunWidth << "), which it did not draw";
    }
  }
}

TEST(ScreenChanges, SendingEveryDrawingIsForgettingTheScreenBeforeEveryBatch) {
  const RunRecord every = ScriptedRun(Sending::EveryDrawing, true);
  const RunRecord forgetting = ScriptedRun(Sending::ForgettingFirst, true);
  ASSERT_EQ(every.puts.size(), forgetting.puts.size());
  for (std::size_t t = 0; t < every.puts.size(); ++t) ASSERT_EQ(every.puts[t], forgetting.puts[t]) << "tick " << t;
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
    // The goal goes (its whole box restored) or comes back (its square, the
    // corner pixels not drawn).
    const int expected = game.blinkCounter == 15 ? 12 * 12 : game.blinkCounter == 0 ? 12 * 12 - 4 : 0;
    g.tick();
    EXPECT_EQ(screen.handedPixels, expected) << "tick " << tick << ", blink " << int{game.blinkCounter};
  }
}

}  // namespace
}  // namespace deskdig::testing
