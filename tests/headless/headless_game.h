// A game on an in-memory desktop: paint the desktop, start, tick, read pixels.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_form.h"
#include "game_on_screen.h"
#include "platform/headless/headless_screen.h"
#include "world/game_state.h"

namespace deskdig::testing {

inline constexpr Pixel kBlack = 0x00000000u;
inline constexpr Pixel kSky = 0x00805020u;    // open space in most fixtures
inline constexpr Pixel kGround = 0x00306090u; // solid terrain

// A whole screen, row by row, as MemorySurface::pixels() holds it.
using Picture = std::vector<Pixel>;
using Figure = std::array<std::string_view, 12>;

// The player's two walking frames as they land on the screen: '#' turns white,
// '.' leaves whatever was there.
inline constexpr std::array<Figure, 2> kFigureFrames{{
    {"..##..", "..##..", "..##..", "..##..", "######", "######",
     "..##..", "..##..", "####..", "####..", "..##..", "..##.."},
    {"..##..", "..##..", "..##..", "..##..", "######", "######",
     "..##..", "..##..", "..####", "..####", "..##..", "..##.."},
}};

// Whitens the '#' pixels of a figure drawn with its top-left at (x, y), clipped to
// the picture, as the game would paint it.
inline void StampFigure(Picture& picture, int width, int x, int y, const Figure& figure) {
  const int height = static_cast<int>(picture.size()) / width;
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < static_cast<int>(figure[row].size()); ++col) {
      const int px = x + col, py = y + row;
      if (figure[row][col] == '#' && px >= 0 && py >= 0 && px < width && py < height) {
        picture[static_cast<std::size_t>(py) * width + px] = kWhite;
      }
    }
  }
}

// Pixel-exact comparison that names the first few pixels that differ.
inline ::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected, int width) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "pictures of different sizes";
  int differing = 0;
  std::string where;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (++differing <= 5) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d,%d) is %06X, expected %06X;", static_cast<int>(i % width),
                    static_cast<int>(i / width), actual[i], expected[i]);
      where += line;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ:" << where;
}

// Off the screen the goal neither paints nor is collected, so every pixel a test
// sees belongs to the desktop, the figure or the debris.
inline void ParkGoal() {
  game.goalX = -1000;
  game.goalY = -1000;
}

class HeadlessGame {
 public:
  HeadlessGame(int width, int height, Pixel background = kSky)
      : screen_(width, height, background), session_(screen_) {}

  // The desktop before start, or the live screen after.
  MemorySurface& screen() { return screen_.pixels(); }
  void paint(int x, int y, int w, int h, Pixel p) { screen_.pixels().fill(x, y, w, h, p); }

  TForm1& start() { return session_.start(); }
  TForm1& form() { return session_.form(); }

  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) session_.form().Timer1Timer(nullptr);
  }
  void hold(int key, bool held = true) { SetKeyHeld(key, held); }

  std::string caption() { return session_.form().Caption; }
  std::string endMarker() { return session_.form().N11->Caption; }

 private:
  HeadlessScreen screen_;
  GameOnScreen session_;
};

}  // namespace deskdig::testing

// Helpers for the digging, debris and goal tests.
#include <algorithm>
#include <cstdlib>

#include "world/world_surfaces.h"

namespace deskdig::testing {

// Terrain in which every pixel has a colour of its own (never white, black or
// kSky), so that a copied block shows exactly where it came from. Up to 256x256.
inline Pixel PatternPixel(int x, int y) { return static_cast<Pixel>(0x00C00000 | ((y & 0xFF) << 8) | (x & 0xFF)); }
inline void PaintPattern(HeadlessGame& g, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) g.paint(col, row, 1, 1, PatternPixel(col, row));
  }
}

// The rectangle of a picture `width` wide, clipped, set to one colour.
inline void FillRect(Picture& picture, int width, int x, int y, int w, int h, Pixel p) {
  const int height = static_cast<int>(picture.size()) / width;
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) {
      picture[static_cast<std::size_t>(row) * width + col] = p;
    }
  }
}

// A hole as the screen shows it: the 8x8 square at (x, y) without its corners.
inline void StampRoundedHole(Picture& screen, int width, int x, int y, Pixel open) {
  FillRect(screen, width, x + 1, y, 6, 8, open);
  FillRect(screen, width, x, y + 1, 8, 6, open);
}

// The whole world snapshot, read pixel by pixel.
inline Picture WorldPicture(TForm1& form) {
  Picture world;
  for (int y = 0; y < game.screenHeight; ++y) {
    for (int x = 0; x < game.screenWidth; ++x) world.push_back(WorldPixel(form, x, y));
  }
  return world;
}

// The four random draws a dig makes for one piece of debris, in the order made.
struct DebrisThrow {
  int dx, dy, oy, ox;
};
// The throws of the next `count` pieces after srand(seed). Uses rand itself:
// seed again before the dig.
inline std::vector<DebrisThrow> PredictThrows(unsigned seed, int count) {
  std::srand(seed);
  std::vector<DebrisThrow> throws;
  for (int i = 0; i < count; ++i) {
    const int dx = std::rand() % 9 - 4;
    const int dy = -(std::rand() % 4) - 2;
    const int oy = std::rand() % 4;
    const int ox = std::rand() % 4;
    throws.push_back({dx, dy, oy, ox});
  }
  return throws;
}

// How many numbers rand has given since srand(seed): the next four are matched
// against the seeded sequence. -1 beyond `limit`.
inline int RandDrawsSince(unsigned seed, int limit = 200) {
  int next[4];
  for (int& n : next) n = std::rand();
  std::srand(seed);
  std::vector<int> sequence;
  for (int i = 0; i < limit + 4; ++i) sequence.push_back(std::rand());
  for (int drawn = 0; drawn <= limit; ++drawn) {
    if (std::equal(next, next + 4, sequence.begin() + drawn)) return drawn;
  }
  return -1;
}

}  // namespace deskdig::testing
