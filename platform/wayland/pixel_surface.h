// A bitmap in memory, or the screen's picture as read at the start, that
// costs no memory until it is used.
//
// Its pixels are allocated zeroed by the kernel, not by us, so pages nobody
// wrote stay out of memory; a white fill of the whole surface (what every new
// image control gets) is only noted until a pixel is needed. The world
// snapshot is made white and at once overwritten by the capture: the capture's
// own pixels are handed over (adopt) instead of copied, so the screen's picture
// is held once, not twice.
#pragma once

#include <cstdlib>
#include <memory>

#include "port/screen_backend.h"

namespace deskdig {

class PixelSurface : public Surface {
 public:
  struct Free {
    void operator()(Pixel* pixels) const { std::free(pixels); }
  };
  using Pixels = std::unique_ptr<Pixel[], Free>;

  PixelSurface(int width, int height) : Surface(width, height) {}

  Pixel* row(int y) { return data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width()); }
  Pixel* data();

  // Every pixel white, noted rather than written.
  void fillAllWhite();
  // Takes `pixels` (width x height of them) as its own picture.
  void adopt(Pixels pixels);
  // Gives its picture away; it is black again.
  Pixels release();
  bool holdsPixels() const { return pixels_ != nullptr; }

 private:
  std::size_t count() const { return static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()); }

  Pixels pixels_;
  bool white_ = false;  // all white, not in memory yet
};

}  // namespace deskdig
