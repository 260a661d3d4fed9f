// Where the game's output lies in a picture of the whole desktop, such as the
// desktop portal's screenshot, which shows every output side by side.
//
// The desktop's layout is in the compositor's own units (logical pixels); the
// picture is pixel-exact for the output only when it shows the layout at the
// output's own pixel density: then the output's part of it is its pixels one
// for one. Any other picture (scaled for another output, or to another size)
// is not the screen pixel for pixel.
#pragma once

#include <optional>

#include "port/screen_backend.h"

namespace deskdig {

// A rectangle of the desktop's layout, in the compositor's units.
struct LayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct OutputPlace {
  int width = 0, height = 0;  // the output in pixels, turned as it is shown
  LayoutRect output;          // where it is in the layout
  LayoutRect desktop;         // every output's place together: what a picture of the desktop shows
};

// The output's pixels within a picture of the desktop `pictureWidth` x
// `pictureHeight` pixels large; nullopt when that picture is not the desktop
// at the output's pixel density.
std::optional<PixelRect> OutputInDesktopPicture(const OutputPlace& place, int pictureWidth, int pictureHeight);

}  // namespace deskdig
