/*
 * Keeps the screen as row-major pixel arrays: the desktop, which paint() always writes, and, in
 * overlay mode, an overlay that put() writes instead. at() and pixels() combine the two, and
 * capture() copies that combination into a PictureCopy.
 */
#include "platform/headless/headless_screen.h"

#include <algorithm>
#include <utility>

namespace deskdig {
namespace {

// A snapshot: later paint() or put() calls do not change what read() returns.
class PictureCopy final : public ScreenPicture {
 public:
  PictureCopy(std::vector<Pixel> pixels, int width) : pixels_(std::move(pixels)), width_(width) {}
  // Copies area.h rows of area.w pixels; `stride` is the distance between rows of `out`, counted
  // in Pixels.
  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    for (int y = 0; y < area.h; ++y) {
      std::copy_n(&pixels_[static_cast<std::size_t>((area.y + y) * width_ + area.x)], area.w, out + y * stride);
    }
  }

 private:
  std::vector<Pixel> pixels_;
  int width_;
};

}  // namespace

HeadlessScreen::HeadlessScreen(int width, int height, Pixel fill, Drawing drawing)
    : size_{width, height}, desktop_(static_cast<std::size_t>(width) * height, fill) {
  if (drawing == Drawing::InAnOverlay) overlay_.assign(desktop_.size(), kSeeThrough);
}

void HeadlessScreen::paint(const PixelRect& area, Pixel value, bool seen) {
  // Only the part of `area` on the screen is painted, though the whole area is recorded below.
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, size_.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, size_.width); ++x) desktop_[index(x, y)] = value;
  }
  // Drawn on the desktop, the game's pixels there are gone; an overlay keeps them.
  if (seen && overlay_.empty()) drawnByOthers_.push_back(area);
}

Pixel HeadlessScreen::at(int x, int y) const {
  return overlay_.empty() || overlay_[index(x, y)] == kSeeThrough ? desktop_[index(x, y)] : overlay_[index(x, y)];
}

std::vector<Pixel> HeadlessScreen::pixels() const {
  std::vector<Pixel> shown(desktop_.size());
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = at(static_cast<int>(i % width()), static_cast<int>(i / width()));
  return shown;
}

std::unique_ptr<ScreenPicture> HeadlessScreen::capture() { return std::make_unique<PictureCopy>(pixels(), width()); }

void HeadlessScreen::put(const PixelRect& area, const Pixel* pixels) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x, ++pixels) {
      if (overlay_.empty()) {
        // Clearing the kRestored bit makes a restore write the captured colour itself.
        desktop_[index(x, y)] = *pixels & ~kRestored;
      } else {
        // A pixel carrying kRestored makes this overlay pixel see-through again.
        overlay_[index(x, y)] = (*pixels & kRestored) != 0 ? kSeeThrough : *pixels;
      }
    }
  }
}

// Returns the recorded areas and empties the list, so each is reported once.
std::vector<PixelRect> HeadlessScreen::drawnByOthers() { return std::exchange(drawnByOthers_, {}); }

}  // namespace deskdig
