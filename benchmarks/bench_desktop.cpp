/*
 * Builds the benchmark desktop from the screen size alone: a shelf at kShelfTop and ground below
 * the middle, over sky. The same boxes are painted into a headless screen or set as a painter's
 * wallpaper, and the figure areas are boxes just left of the centre column.
 */
#include "bench_desktop.h"

namespace deskdig::bench {

std::vector<DesktopBox> BenchDesktopBoxes(int width, int height) {
  // Wide enough to walk 200 px either way from the centre and stay on it.
  const int shelfWidth = width * 3 / 4;
  // At 1920x1080 the shelf is 1440 px wide from x 240, and the ground runs from y 580 for 500 px.
  return {
      {{(width - shelfWidth) / 2, kShelfTop, shelfWidth, 60}, testing::kShadow},
      {{0, height / 2 + 40, width, height - (height / 2 + 40)}, testing::kGround},
  };
}

void PaintBenchDesktop(HeadlessScreen& screen) {
  const PixelSize size = screen.size();
  // Sky first, so the boxes cover it.
  screen.paint({0, 0, size.width, size.height}, testing::kSky);
  for (const DesktopBox& b : BenchDesktopBoxes(size.width, size.height)) {
    screen.paint({b.box.x, b.box.y, b.box.w, b.box.h}, b.colour);
  }
}

void PaintBenchDesktop(testing::DesktopPainter& painter) {
  std::vector<std::pair<testing::Box, Pixel>> boxes;
  for (const DesktopBox& b : BenchDesktopBoxes(painter.width(), painter.height())) boxes.emplace_back(b.box, b.colour);
  painter.setWallpaper(testing::kSky, boxes);
}

testing::Box FirstFrameFigureArea(int screenWidth) { return {screenWidth / 2 - 4, 0, 14, 20}; }

// The box ends exactly at kShelfTop, right on the shelf.
testing::Box StandingFigureArea(int screenWidth) { return {screenWidth / 2 - 4, kShelfTop - 14, 14, 14}; }

}  // namespace deskdig::bench
