/*
 * Counts white pixels in an area of the root window and notes when a window is first mapped, over
 * a connection of its own. waitForWhite polls the pixel count once a millisecond until it reaches
 * a threshold or the deadline passes, and drains pending events on each poll. That is how the
 * first MapNotify since forgetMappedWindows gets its timestamp. So forgetMappedWindows is called
 * before the watched window is mapped, and firstMappedWindow is read after waiting.
 */
#include "screen_watch.h"

#include <X11/Xutil.h>

#include <stdexcept>
#include <thread>

namespace deskdig::bench {

ScreenWatch::ScreenWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("the screen watch cannot connect to " + display);
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  // The pad byte of a 32-bit pixel means nothing.
  colourMask_ = visual->red_mask | visual->green_mask | visual->blue_mask;
  white_ = WhitePixel(display_, DefaultScreen(display_)) & colourMask_;
  // Substructure notifications on the root report each of its child windows being mapped.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

void ScreenWatch::forgetMappedWindows() {
  // The sync brings in every event the server sent so far, so maps that happened before this call
  // are drained and forgotten too.
  XSync(display_, False);
  noteEvents();
  firstMap_.reset();
}

void ScreenWatch::noteEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Only the first map is timed; later ones are dropped until the next forgetMappedWindows. The
    // time is when the event was read, so it is off by up to one poll.
    if (event.type == MapNotify && !firstMap_) firstMap_ = std::chrono::steady_clock::now();
  }
}

ScreenWatch::~ScreenWatch() { XCloseDisplay(display_); }

int ScreenWatch::whitePixels(const testing::Box& area) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.w),
                            static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
  // A failed capture counts as no white pixels.
  if (image == nullptr) return 0;
  int count = 0;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) count += (XGetPixel(image, x, y) & colourMask_) == white_;
  }
  XDestroyImage(image);
  return count;
}

std::optional<std::chrono::steady_clock::time_point> ScreenWatch::waitForWhite(const testing::Box& area, int atLeast,
                                                                               std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const int white = whitePixels(area);  // its reply brings the events sent before it
    noteEvents();
    if (white >= atLeast) return std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace deskdig::bench
