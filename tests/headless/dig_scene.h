// The scene of the digging and debris tests and what they predict of a dig: a
// figure standing at (kPX, kPY) on patterned ground that fills a kW x kH sky
// screen from row kGroundTop down; Z digs at (kLeftHoleX, kHoleY), X at
// (kRightHoleX, kHoleY).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "headless_game.h"

namespace deskdig::testing {

inline constexpr int kW = 120, kH = 80, kGroundTop = 50;
inline constexpr int kPX = 60, kPY = kGroundTop - 12;
inline constexpr int kLeftHoleX = kPX - 6, kRightHoleX = kPX + 6, kHoleY = kPY + 12;

// Terrain in which every pixel has a colour of its own (never white, black or
// kSky), so that a copied block shows exactly where it came from. Up to 256x256.
inline Pixel PatternPixel(int x, int y) { return static_cast<Pixel>(0x00C00000 | ((y & 0xFF) << 8) | (x & 0xFF)); }
inline void PaintPattern(HeadlessGame& g, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) g.paint(col, row, 1, 1, PatternPixel(col, row));
  }
}
// The scene's ground.
inline void PaintPatternedGround(HeadlessGame& g) { PaintPattern(g, 0, kGroundTop, kW, kH - kGroundTop); }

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
