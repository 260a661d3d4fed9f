// What the game wrote into a captured bitmap since the capture: set by writes,
// cleared by captures, clipped to the bitmap, read back as runs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "port/written_mask.h"

namespace deskdig {
namespace {

// The runs of written pixels in row y from column x for w columns.
std::vector<std::pair<int, int>> Runs(const WrittenMask& mask, int y, int x, int w) {
  std::vector<std::pair<int, int>> runs;
  for (int column = x; column < x + w; ++column) {
    if (!mask.written(column, y)) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == column) {
      ++runs.back().second;
    } else {
      runs.emplace_back(column, 1);
    }
  }
  return runs;
}

TEST(WrittenMask, WritesSetCapturesClearAndRunsReadBack) {
  // 130 wide: rows span three 64-bit words, the last one partly.
  WrittenMask mask(130, 20);
  EXPECT_TRUE(Runs(mask, 5, 0, 130).empty()) << "a fresh capture has nothing written";

  mask.markWritten({60, 5, 10, 3});   // across a word boundary
  mask.markWritten({125, 5, 20, 1});  // past the right edge: clipped
  mask.markWritten({-4, 6, 6, 1});    // past the left edge: clipped
  EXPECT_EQ(Runs(mask, 5, 0, 130), (std::vector<std::pair<int, int>>{{60, 10}, {125, 5}}));
  EXPECT_EQ(Runs(mask, 6, 0, 130), (std::vector<std::pair<int, int>>{{0, 2}, {60, 10}}));
  EXPECT_EQ(Runs(mask, 5, 62, 4), (std::vector<std::pair<int, int>>{{62, 4}})) << "a run cut to the asked span";
  EXPECT_FALSE(mask.written(59, 5));
  EXPECT_FALSE(mask.written(130, 5)) << "outside the bitmap";
  EXPECT_FALSE(mask.written(60, -1));

  mask.markCaptured({64, 0, 3, 20});  // captured again from the screen
  EXPECT_EQ(Runs(mask, 7, 0, 130), (std::vector<std::pair<int, int>>{{60, 4}, {67, 3}}));
}

}  // namespace
}  // namespace deskdig
