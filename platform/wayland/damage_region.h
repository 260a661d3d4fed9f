// The parts of the overlay that changed, as a short list of rectangles: what
// the next commit damages, and what a buffer lacks of the latest picture.
// Kept short (nearby rectangles merge) so that a frame of many small drawings
// costs a handful of damage requests, not one each.
#pragma once

#include <cstddef>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class DamageRegion {
 public:
  static constexpr std::size_t kMostRects = 16;

  // Adds `area` (not empty); every pixel of it is covered afterwards, and
  // perhaps some pixels around it, never fewer.
  void add(const PixelRect& area);
  void add(const DamageRegion& other);
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }

 private:
  std::vector<PixelRect> rects_;
};

PixelRect Union(const PixelRect& a, const PixelRect& b);

}  // namespace deskdig
