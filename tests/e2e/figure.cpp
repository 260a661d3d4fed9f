/*
 * Finds the walking figure in a captured screen area by matching its pixels against the two frames
 * in kFigureFrames. FindFigures tries every top-left position whose box fits in the area.
 * ShowsFigure rejects boxes that leave the area, then tries frame 0 and then frame 1. ShowsFrame
 * checks each screen pixel of the scaled box.
 */
#include "figure.h"

namespace deskdig::testing {
namespace {

bool ShowsFrame(const ScreenArea& area, int frame, int x, int y, std::optional<Pixel> background, int scale) {
  for (int dy = 0; dy < kFigureHeight * scale; ++dy) {
    for (int dx = 0; dx < kFigureWidth * scale; ++dx) {
      const Pixel p = area.at(x + dx, y + dy);
      // Each screen offset maps back to a figure pixel by division: at scale 2, dx 5 is figure
      // column 2.
      if (FigurePixel(frame, dx / scale, dy / scale)) {
        if (p != kWhite) return false;
      } else if (background ? p != *background : p == kWhite) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool FigurePixel(int frame, int dx, int dy) { return kFigureFrames[frame][dy][dx] == '#'; }

bool ShowsFigure(const ScreenArea& area, int x, int y, std::optional<Pixel> background, int scale) {
  const int w = kFigureWidth * scale, h = kFigureHeight * scale;
  // Both opposite corners must lie in the area, so every area.at call in ShowsFrame stays inside
  // the captured box.
  if (!area.box.contains(x, y) || !area.box.contains(x + w - 1, y + h - 1)) return false;
  return ShowsFrame(area, 0, x, y, background, scale) || ShowsFrame(area, 1, x, y, background, scale);
}

std::vector<Point> FindFigures(const ScreenArea& area, std::optional<Pixel> background, int scale) {
  std::vector<Point> found;
  // Only positions where the whole scaled box fits are tried. For example, a 320-wide area at
  // scale 1 tries x from box.x up to box.x + 314.
  for (int y = area.box.y; y + kFigureHeight * scale <= area.box.y + area.box.h; ++y) {
    for (int x = area.box.x; x + kFigureWidth * scale <= area.box.x + area.box.w; ++x) {
      if (ShowsFigure(area, x, y, background, scale)) found.push_back({x, y});
    }
  }
  return found;
}

}  // namespace deskdig::testing
