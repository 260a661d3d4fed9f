/*
 * Stores one bit per pixel in 64-bit words, each row starting on its own word; set clips a
 * rectangle to the bitmap and writes its bits one by one, and written reads one bit, false outside
 * the bitmap.
 */
#include "port/written_mask.h"

#include <algorithm>

namespace deskdig {

WrittenMask::WrittenMask(int width, int height)
    : width_(width),
      height_(height),
      wordsPerRow_((width + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height), 0) {}

bool WrittenMask::written(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const std::uint64_t word = bits_[static_cast<std::size_t>(y) * wordsPerRow_ + x / 64];
  return ((word >> (x % 64)) & 1u) != 0;
}

void WrittenMask::set(const PixelRect& area, bool value) {
  const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.w, width_);
  const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.h, height_);
  for (int y = y0; y < y1; ++y) {
    std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    for (int x = x0; x < x1; ++x) {
      const std::uint64_t bit = std::uint64_t{1} << (x % 64);
      if (value) {
        row[x / 64] |= bit;
      } else {
        row[x / 64] &= ~bit;
      }
    }
  }
}

}  // namespace deskdig
