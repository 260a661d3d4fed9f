#include "floor_frame.h"

#include <X11/Xlib.h>

namespace deskdig::bench {

namespace {

// The game's two glyphs (game/play/player_glyph.cpp) as the (column, row) of their
// 2x2 white cells: the left leg out, then the right.
constexpr int kCells = 9;
constexpr int kGlyphs[2][kCells][2] = {
    {{1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 3}, {0, 4}, {1, 4}, {1, 5}},
    {{1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 3}, {1, 4}, {2, 4}, {1, 5}},
};
constexpr int kY = 88;  // where the figure stands on the benchmark's shelf
constexpr int kSweep = 100;  // pixels either way from the centre, as the game walks in the benchmark
constexpr int kFigureWidth = 6, kFigureHeight = 12;

}  // namespace

bool FloorFrame::open(bool walking) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  display_ = display;
  walking_ = walking;
  const int screen = DefaultScreen(display);
  root_ = RootWindow(display, screen);
  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;
  values.graphics_exposures = False;
  values.foreground = WhitePixel(display, screen);
  gc_ = XCreateGC(display, root_, GCSubwindowMode | GCGraphicsExposures | GCForeground, &values);
  const auto width = static_cast<unsigned>(DisplayWidth(display, screen));
  const auto height = static_cast<unsigned>(DisplayHeight(display, screen));
  centre_ = x_ = DisplayWidth(display, screen) / 2;
  if (walking_) {
    // Screen-sized, as the game's snapshot: a 6x12 copy out of it costs what the
    // game's restore costs.
    snapshot_ = XCreatePixmap(display, root_, width, height, static_cast<unsigned>(DefaultDepth(display, screen)));
    XCopyArea(display, root_, snapshot_, static_cast<GC>(gc_), 0, 0, width, height, 0, 0);
    XSync(display, False);
  }
  return true;
}

FloorFrame::~FloorFrame() {
  if (display_ == nullptr) return;
  auto* display = static_cast<Display*>(display_);
  if (snapshot_ != 0) XFreePixmap(display, snapshot_);
  XFreeGC(display, static_cast<GC>(gc_));
  XCloseDisplay(display);
}

void FloorFrame::send() {
  auto* display = static_cast<Display*>(display_);
  auto gc = static_cast<GC>(gc_);
  if (walking_) {
    XCopyArea(display, snapshot_, root_, gc, x_, kY, kFigureWidth, kFigureHeight, x_, kY);
    if (x_ + step_ > centre_ + kSweep || x_ + step_ < centre_ - kSweep) step_ = -step_;
    x_ += step_;
    legs_ = 1 - legs_;
  }
  for (const auto& cell : kGlyphs[legs_]) XFillRectangle(display, root_, gc, x_ + 2 * cell[0], kY + 2 * cell[1], 2, 2);
  // The goal, in the top-left corner; a walking frame need not send it again,
  // the screen already shows it.
  if (!walking_) {
    XFillRectangle(display, root_, gc, 41, 40, 10, 12);
    XFillRectangle(display, root_, gc, 40, 41, 12, 10);
  }
  XFlush(display);
}

}  // namespace deskdig::bench
