/*
 * Watches a display's root from a connection of its own. It counts white pixels in a box by
 * fetching its image, and finds the leftmost white column the same way. It keeps the time of the
 * first MapNotify among the root's children and looks for a viewable top-level window by resource
 * name. Events are only read when noteEvents drains the queue, so firstMap_ is as fresh as its
 * last call; waitForWhite makes that call after each image.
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
  // White is masked like each pixel is, so the pad byte is ignored on both sides of the
  // comparison.
  white_ = WhitePixel(display_, DefaultScreen(display_)) & colourMask_;
  // SubstructureNotifyMask on the root delivers a MapNotify for each child window mapped.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

void ScreenWatch::forgetMappedWindows() {
  // The sync brings in every map the server has already made, so the next launch cannot take an
  // older one as its own.
  XSync(display_, False);
  noteEvents();
  firstMap_.reset();
}

void ScreenWatch::noteEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Only the first map after forgetMappedWindows is kept; later ones are read and dropped.
    if (event.type == MapNotify && !firstMap_) firstMap_ = std::chrono::steady_clock::now();
  }
}

ScreenWatch::~ScreenWatch() { XCloseDisplay(display_); }

template <typename EachWhite>
void ScreenWatch::forWhite(const testing::Box& area, EachWhite each) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.w),
                            static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
  // When the image cannot be fetched, `each` is never called: whitePixels gives 0 and
  // firstWhiteColumn gives -1.
  if (image == nullptr) return;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      // `each` is given the screen x of every white pixel, row by row.
      if ((XGetPixel(image, x, y) & colourMask_) == white_) each(area.x + x);
    }
  }
  XDestroyImage(image);
}

int ScreenWatch::whitePixels(const testing::Box& area) {
  int count = 0;
  forWhite(area, [&count](int) { ++count; });
  return count;
}

int ScreenWatch::firstWhiteColumn(const testing::Box& area) {
  int first = -1;
  forWhite(area, [&first](int x) {
    if (first < 0 || x < first) first = x;
  });
  return first;
}

bool ScreenWatch::showsWindowOfClass(const std::string& resourceName) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    XClassHint hint{};
    // Windows that are not viewable or carry no class hint are skipped.
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable ||
        XGetClassHint(display_, children[i], &hint) == 0) {
      continue;
    }
    found = hint.res_name != nullptr && resourceName == hint.res_name;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<std::chrono::steady_clock::time_point> ScreenWatch::waitForWhite(const testing::Box& area, int atLeast,
                                                                               std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const int white = whitePixels(area);  // its reply brings the events sent before it
    noteEvents();
    // The time is taken after the count, so it lands up to one poll, an image round trip plus 1
    // ms, after the pixels appeared.
    if (white >= atLeast) return std::chrono::steady_clock::now();
    // The deadline is checked only after a look, so pixels that arrive just before it still count.
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace deskdig::bench
