// Pixels, rectangles and pictures as plain values: the white and black every
// test uses, boxes, whole screens and parts of them, and the figure's two
// walking frames, written out here on purpose, so the tests do not take the
// picture from the code they check. No test framework and no Xlib in this
// header, so it goes next to either.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig::testing {

inline constexpr Pixel kWhite = 0x00FFFFFFu;
inline constexpr Pixel kBlack = 0x00000000u;

// A whole screen (or bitmap), row by row, as 0x00bbggrr.
using Picture = std::vector<Pixel>;

struct Box {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The picture `width` x `height` whose pixel at (x, y) is colourAt(x, y).
template <typename ColourAt>
Picture PictureOf(int width, int height, ColourAt colourAt) {
  Picture picture;
  picture.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.push_back(colourAt(x, y));
  }
  return picture;
}

// The part of a picture `width` wide that `box` covers, as a picture box.w wide.
inline Picture PartOf(const Picture& picture, int width, const Box& box) {
  return PictureOf(box.w, box.h, [&](int x, int y) {
    return picture[static_cast<std::size_t>(box.y + y) * width + box.x + x];
  });
}

inline constexpr int kFigureWidth = 6;
inline constexpr int kFigureHeight = 12;
using Figure = std::array<std::string_view, kFigureHeight>;

// The player's two walking frames as they land on the screen: '#' turns white,
// '.' leaves whatever was there. Frame 0 has the left leg out, frame 1 the right.
inline constexpr std::array<Figure, 2> kFigureFrames{{
    {"..##..", "..##..", "..##..", "..##..", "######", "######",
     "..##..", "..##..", "####..", "####..", "..##..", "..##.."},
    {"..##..", "..##..", "..##..", "..##..", "######", "######",
     "..##..", "..##..", "..####", "..####", "..##..", "..##.."},
}};

}  // namespace deskdig::testing
