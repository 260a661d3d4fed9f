// The figure as the game draws it (pictures.h), for finding it on the screen: a
// 6x12 box in one of two walking frames (s times larger at scale s).
#pragma once

#include <optional>
#include <vector>

#include "pixels.h"
#include "x_client.h"

namespace deskdig::testing {

// Whether pixel (dx, dy) of the figure's box is white in walking frame `frame`.
bool FigurePixel(int frame, int dx, int dy);

// Whether `area` shows the figure with its top-left corner at (x, y), in
// either frame: every figure pixel white, and every other pixel of the box
// `background` when given, or merely not white when not. At `scale` s each of
// its pixels is an s x s block.
bool ShowsFigure(const ScreenArea& area, int x, int y, std::optional<Pixel> background, int scale = 1);

// Every place in `area` where it shows the figure.
std::vector<Point> FindFigures(const ScreenArea& area, std::optional<Pixel> background, int scale = 1);

}  // namespace deskdig::testing
