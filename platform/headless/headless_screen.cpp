#include "platform/headless/headless_screen.h"

#include <algorithm>
#include <vector>

namespace deskdig {

MemorySurface::MemorySurface(int width, int height, Pixel fill)
    : Surface(width, height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void MemorySurface::fill(int x, int y, int w, int h, Pixel p) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, width());
  const int y0 = std::max(y, 0), y1 = std::min(y + h, height());
  for (int row = y0; row < y1; ++row) std::fill_n(pixels_.begin() + index(x0, row), std::max(0, x1 - x0), p);
}

namespace {
// Never an opaque value: those have no bits above 0x00ffffff.
constexpr Pixel kSeeThrough = kRestored;
}  // namespace

HeadlessScreen::HeadlessScreen(int width, int height, Pixel fill, DrawingPlace place) : screen_(width, height, fill) {
  if (place == DrawingPlace::Overlay) overlay_ = std::make_unique<MemorySurface>(width, height, kSeeThrough);
}

Pixel HeadlessScreen::shown(int x, int y) const {
  if (overlay_ != nullptr && overlay_->at(x, y) != kSeeThrough) return overlay_->at(x, y);
  return screen_.at(x, y);
}

std::vector<Pixel> HeadlessScreen::shownPixels() const {
  std::vector<Pixel> picture;
  picture.reserve(screen_.pixels().size());
  for (int y = 0; y < screen_.height(); ++y) {
    for (int x = 0; x < screen_.width(); ++x) picture.push_back(shown(x, y));
  }
  return picture;
}

std::unique_ptr<Surface> HeadlessScreen::createSurface(int width, int height) {
  // Black, as a fresh compatible bitmap is; the image controls paint it white.
  return std::make_unique<MemorySurface>(width, height, 0);
}

void HeadlessScreen::copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) {
  auto& to = static_cast<MemorySurface&>(dst);
  auto& from = static_cast<MemorySurface&>(src);
  // Rows go through a buffer so that a copy within one surface may overlap itself.
  std::vector<Pixel> row(static_cast<std::size_t>(w));
  const bool upward = &to == &from && y > sy;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    for (int c = 0; c < w; ++c) row[c] = read(from, sx + c, sy + r);
    for (int c = 0; c < w; ++c) to.set(x + c, y + r, row[c]);
  }
}

void HeadlessScreen::fillWhite(Surface& dst, int x, int y, int w, int h) {
  static_cast<MemorySurface&>(dst).fill(x, y, w, h, kWhite);
}

Pixel HeadlessScreen::pixel(Surface& surface, int x, int y) { return read(static_cast<MemorySurface&>(surface), x, y); }

void HeadlessScreen::putScreen(const PixelRect& area, const Pixel* pixels) {
  for (int row = 0; row < area.h; ++row) {
    for (int column = 0; column < area.w; ++column) {
      const Pixel value = *pixels++;
      if (overlay_ == nullptr) {
        screen_.set(area.x + column, area.y + row, value & ~kRestored);
      } else {
        overlay_->set(area.x + column, area.y + row, (value & kRestored) != 0 ? kSeeThrough : value);
      }
    }
  }
}

}  // namespace deskdig
