// Where two rectangles of the root overlap: a monitor that reaches past the
// root's edge, damage that reaches past the monitor's.
#pragma once

#include <algorithm>

#include "port/screen_backend.h"

namespace deskdig {

// Empty (w or h zero) when they do not overlap.
inline PixelRect Overlap(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace deskdig
