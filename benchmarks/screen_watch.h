// A client of the benchmark's own that watches a small area of the screen for the
// game's white pixels, polling once a millisecond, and notes when a window is
// mapped on the screen.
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
  // When `area` first held at least `atLeast` white pixels, or nothing at the deadline.
  std::optional<std::chrono::steady_clock::time_point> waitForWhite(const testing::Box& area, int atLeast,
                                                                    std::chrono::milliseconds deadline);

  // Forgets the windows mapped so far.
  void forgetMappedWindows();
  // When the first window since then was seen mapped (a window is seen while
  // waiting for white pixels, to the millisecond).
  std::optional<std::chrono::steady_clock::time_point> firstMappedWindow() const { return firstMap_; }

 private:
  void noteEvents();

  Display* display_;
  unsigned long colourMask_;
  unsigned long white_;
  std::optional<std::chrono::steady_clock::time_point> firstMap_;
};

}  // namespace deskdig::bench
