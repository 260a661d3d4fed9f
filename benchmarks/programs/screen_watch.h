// A client of the benchmark's own that watches a small area of the screen for the
// game's white pixels, polling once a millisecond, notes when a window is
// mapped on the screen, and tells whether the game draws in its overlay.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "desktop_painter.h"

namespace deskdig::bench {

class ScreenWatch {
 public:
  explicit ScreenWatch(const std::string& display);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // White pixels in `area` now.
  int whitePixels(const testing::Box& area);
  // The screen column of the leftmost white pixel in `area` now; -1 for none.
  int firstWhiteColumn(const testing::Box& area);
  // When `area` first held at least `atLeast` white pixels, or nothing at the deadline.
  std::optional<std::chrono::steady_clock::time_point> waitForWhite(const testing::Box& area, int atLeast,
                                                                    std::chrono::milliseconds deadline);

  // Whether a viewable child of the root has `resourceName` as the name in its
  // WM_CLASS (the game's overlay: "deskdig-overlay").
  bool showsWindowOfClass(const std::string& resourceName);

  // Forgets the windows mapped so far.
  void forgetMappedWindows();
  // When the first window since then was seen mapped (a window is seen while
  // waiting for white pixels, to the millisecond).
  std::optional<std::chrono::steady_clock::time_point> firstMappedWindow() const { return firstMap_; }

 private:
  void noteEvents();
  // Calls each(x) for every white pixel of `area`, read in one request.
  template <typename EachWhite>
  void forWhite(const testing::Box& area, EachWhite each);

  Display* display_;
  unsigned long colourMask_;
  unsigned long white_;
  std::optional<std::chrono::steady_clock::time_point> firstMap_;
};

}  // namespace deskdig::bench
