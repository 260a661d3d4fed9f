// Pictures of a screen as the tests build them and compare them, pixel for
// pixel: whole screens row by row, the figure, the goal's and the holes'
// rounded squares.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "pixels.h"

namespace deskdig::testing {

// Compares a picture `width` wide with what belongs in it, pixel for pixel:
// expected(x, y) is the pixel that belongs at (x, y), or std::nullopt where
// any pixel will do. A failure says how many differ and names the first few.
template <typename Expected>
::testing::AssertionResult MatchesPicture(const Picture& actual, int width, Expected expected) {
  int differing = 0;
  std::string where;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    const std::optional<Pixel> wanted = expected(x, y);
    if (!wanted || actual[i] == *wanted) continue;
    if (++differing <= 5) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d,%d) is %06X, expected %06X;", x, y, actual[i], *wanted);
      where += line;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ:" << where;
}

// Two pictures `width` wide, the same pixel for pixel.
inline ::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected, int width) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "pictures of different sizes";
  return MatchesPicture(actual, width, [&](int x, int y) {
    return std::optional<Pixel>(expected[static_cast<std::size_t>(y) * width + x]);
  });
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

// The w x h block of `from` at (fromX, fromY) put at (x, y) in `to`, both
// pictures `width` wide; clipped to `to`, the block lying wholly in `from`.
inline void CopyBlock(Picture& to, const Picture& from, int width, int x, int y, int w, int h, int fromX,
                      int fromY) {
  const int height = static_cast<int>(to.size()) / width;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      if (x + col < 0 || y + row < 0 || x + col >= width || y + row >= height) continue;
      to[static_cast<std::size_t>(y + row) * width + x + col] =
          from[static_cast<std::size_t>(fromY + row) * width + fromX + col];
    }
  }
}

// The w x h block at (x, y) of `from` put back in the same place of `to`.
inline void RestoreBlock(Picture& to, const Picture& from, int width, int x, int y, int w, int h) {
  CopyBlock(to, from, width, x, y, w, h, x, y);
}

// The side x side square at (x, y) without its four corner pixels, in one colour.
inline void StampRoundedSquare(Picture& picture, int width, int x, int y, int side, Pixel p) {
  FillRect(picture, width, x + 1, y, side - 2, side, p);
  FillRect(picture, width, x, y + 1, side, side - 2, p);
}

// A hole as the screen shows it: the 8x8 square at (x, y) without its corners.
inline void StampRoundedHole(Picture& screen, int width, int x, int y, Pixel open) {
  StampRoundedSquare(screen, width, x, y, 8, open);
}

// The painted goal: the 12x12 square at (x, y) without its corners, white.
inline void StampGoal(Picture& picture, int width, int x, int y) {
  StampRoundedSquare(picture, width, x, y, 12, kWhite);
}

// Whitens the '#' pixels of a figure drawn with its top-left at (x, y), clipped to
// the picture, as the game would paint it.
inline void StampFigure(Picture& picture, int width, int x, int y, const Figure& figure) {
  const int height = static_cast<int>(picture.size()) / width;
  for (int row = 0; row < kFigureHeight; ++row) {
    for (int col = 0; col < static_cast<int>(figure[row].size()); ++col) {
      const int px = x + col, py = y + row;
      if (figure[row][col] == '#' && px >= 0 && py >= 0 && px < width && py < height) {
        picture[static_cast<std::size_t>(py) * width + px] = kWhite;
      }
    }
  }
}

}  // namespace deskdig::testing
