// The desktop every measurement plays on, at any screen size: sky, a shelf under
// the top centre that the falling figure lands on after 44 frames, and ground
// across the lower part. The same picture in memory and on an X server.
#pragma once

#include <vector>

#include "desktop_painter.h"
#include "platform/headless/headless_screen.h"

namespace deskdig::bench {

struct DesktopBox {
  testing::Box box;
  Pixel colour;
};

inline constexpr int kShelfTop = 100;

// The boxes painted over the sky.
std::vector<DesktopBox> BenchDesktopBoxes(int width, int height);

void PaintBenchDesktop(HeadlessScreen& screen);
// As the root's background, so clearing the root brings the desktop back.
void PaintBenchDesktop(testing::DesktopPainter& painter);

// Where the figure is drawn in the game's first frame, with a margin.
testing::Box FirstFrameFigureArea(int screenWidth);
// Where the figure stands once it has landed on the shelf.
testing::Box StandingFigureArea(int screenWidth);

}  // namespace deskdig::bench
