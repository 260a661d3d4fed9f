// The picture the Wayland tests put on sway's screen: every pixel's colour
// tells its place (red from the column, green from the row, blue from both),
// so a screen read turned, mirrored, upside down or with red and blue swapped
// cannot pass for it.
#pragma once

#include "pixels.h"

namespace deskdig::testing {

inline Picture Wallpaper(int width, int height) {
  return PictureOf(width, height, [](int x, int y) {
    const auto red = static_cast<Pixel>((x * 5 + 17) & 0xFF), green = static_cast<Pixel>((y * 3 + 40) & 0xFF);
    const auto blue = static_cast<Pixel>((x + 2 * y) & 0xFF);
    return red | green << 8 | blue << 16;
  });
}

}  // namespace deskdig::testing
