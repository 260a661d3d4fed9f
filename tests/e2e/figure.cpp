#include "figure.h"

namespace deskdig::testing {
namespace {

bool ShowsFrame(const ScreenArea& area, int frame, int x, int y, std::optional<Pixel> background) {
  for (int dy = 0; dy < kFigureHeight; ++dy) {
    for (int dx = 0; dx < kFigureWidth; ++dx) {
      const Pixel p = area.at(x + dx, y + dy);
      if (FigurePixel(frame, dx, dy)) {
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

bool ShowsFigure(const ScreenArea& area, int x, int y, std::optional<Pixel> background) {
  if (!area.box.contains(x, y) || !area.box.contains(x + kFigureWidth - 1, y + kFigureHeight - 1)) return false;
  return ShowsFrame(area, 0, x, y, background) || ShowsFrame(area, 1, x, y, background);
}

std::vector<Point> FindFigures(const ScreenArea& area, std::optional<Pixel> background) {
  std::vector<Point> found;
  for (int y = area.box.y; y + kFigureHeight <= area.box.y + area.box.h; ++y) {
    for (int x = area.box.x; x + kFigureWidth <= area.box.x + area.box.w; ++x) {
      if (ShowsFigure(area, x, y, background)) found.push_back({x, y});
    }
  }
  return found;
}

}  // namespace deskdig::testing
