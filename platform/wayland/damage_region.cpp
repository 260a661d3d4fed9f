/*
 * Keeps the damage list short and free of nesting. A rectangle that a held one already covers is
 * dropped, and held rectangles that a new one covers are removed. Past kMostRects, the two
 * rectangles whose union adds the fewest uncovered pixels are merged, and the union is added again
 * in their place.
 */
#include "platform/wayland/damage_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace deskdig {

namespace {

// The product is taken in 64 bits, so a large width times height cannot overflow int.
std::int64_t Area(const PixelRect& r) { return static_cast<std::int64_t>(r.w) * r.h; }

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

void DamageRegion::add(const PixelRect& area) {
  if (area.empty()) return;
  for (const PixelRect& held : rects_) {
    if (Contains(held, area)) return;
  }
  std::erase_if(rects_, [&](const PixelRect& held) { return Contains(area, held); });
  rects_.push_back(area);
  if (rects_.size() <= kMostRects) return;
  // One rectangle too many: merge the two whose union covers the fewest pixels
  // that neither covered.
  std::size_t first = 0, second = 1;
  std::int64_t leastWaste = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    for (std::size_t j = i + 1; j < rects_.size(); ++j) {
      // Waste can be negative when the two overlap. For example, two 10x10 squares at (0,0) and
      // (5,0) give 150 - 100 - 100 = -50, so overlapping pairs merge first. Side by side at (0,0)
      // and (10,0), the waste is 0.
      const std::int64_t waste = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
      if (waste < leastWaste) {
        leastWaste = waste;
        first = i;
        second = j;
      }
    }
  }
  const PixelRect merged = Union(rects_[first], rects_[second]);
  // The higher index goes first; erasing `first` first would shift `second` down by one.
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
  // Going through add lets the union swallow held rectangles it now covers. The list holds
  // kMostRects - 1 here, so this call never merges again.
  add(merged);
}

void DamageRegion::add(const DamageRegion& other) {
  for (const PixelRect& area : other.rects_) add(area);
}

}  // namespace deskdig
