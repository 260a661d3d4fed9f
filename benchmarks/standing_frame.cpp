/*
 * Draws one standing frame of the game straight onto the root, over a connection and GC of its
 * own, and flushes it. open must return true before send is called.
 */
#include "standing_frame.h"

#include <X11/Xlib.h>

namespace deskdig::bench {

bool StandingFrame::open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  display_ = display;
  const int screen = DefaultScreen(display);
  root_ = RootWindow(display, screen);
  XGCValues values{};
  // IncludeInferiors makes the fills on the root land over any child windows too.
  values.subwindow_mode = IncludeInferiors;
  values.graphics_exposures = False;
  values.foreground = WhitePixel(display, screen);
  gc_ = XCreateGC(display, root_, GCSubwindowMode | GCGraphicsExposures | GCForeground, &values);
  // For example, a 1920-pixel-wide screen gives 960.
  x_ = DisplayWidth(display, screen) / 2;
  return true;
}

StandingFrame::~StandingFrame() {
  if (display_ == nullptr) return;
  XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
  XCloseDisplay(static_cast<Display*>(display_));
}

void StandingFrame::send() {
  auto* display = static_cast<Display*>(display_);
  auto gc = static_cast<GC>(gc_);
  // Where the figure and the goal would be; the place does not change the cost.
  constexpr int kBlocks[7][2] = {{1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 3}, {0, 4}};
  constexpr int kY = 88;
  // Each block offset is doubled into a 2x2 cell from (x_, 88), so {1, 3} fills (x_+2, 94).
  for (const auto& block : kBlocks) XFillRectangle(display, root_, gc, x_ + 2 * block[0], kY + 2 * block[1], 2, 2);
  // These two overlapping fills make a 12x12 square with its corner pixels left out.
  XFillRectangle(display, root_, gc, 41, 40, 10, 12);
  XFillRectangle(display, root_, gc, 40, 41, 12, 10);
  XFlush(display);
}

}  // namespace deskdig::bench
