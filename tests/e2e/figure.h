// The figure as the game draws it, for finding it on the screen: a 6x12 box of
// 2x2 cells, in one of two walking frames. Written out here on purpose, so the
// tests do not take the picture from the code they check.
#pragma once

#include <optional>
#include <vector>

#include "x_client.h"

namespace deskdig::testing {

inline constexpr int kFigureWidth = 6;
inline constexpr int kFigureHeight = 12;

// Whether pixel (dx, dy) of the figure's box is white in walking frame `frame`.
bool FigurePixel(int frame, int dx, int dy);

// Whether `area` shows the figure with its top-left corner at (x, y), in
// either frame: every figure pixel white, and every other pixel of the box
// `background` when given, or merely not white when not.
bool ShowsFigure(const ScreenArea& area, int x, int y, std::optional<Pixel> background);

// Every place in `area` where it shows the figure.
std::vector<Point> FindFigures(const ScreenArea& area, std::optional<Pixel> background);

}  // namespace deskdig::testing
