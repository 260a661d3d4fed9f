/*
 * Holds a pixel block that is allocated lazily. fillAllWhite frees the block and only remembers
 * that the pixels are white, so the next data() call allocates zeroed memory and only then fills
 * it white.
 */
#include "platform/wayland/pixel_surface.h"

#include <algorithm>
#include <new>

namespace deskdig {

Pixel* PixelSurface::data() {
  if (pixels_ == nullptr) {
    // calloc: large blocks come straight from the kernel, already zero.
    pixels_.reset(static_cast<Pixel*>(std::calloc(count(), sizeof(Pixel))));
    if (pixels_ == nullptr) throw std::bad_alloc();
    if (white_) std::fill_n(pixels_.get(), count(), kWhite);
    white_ = false;
  }
  return pixels_.get();
}

void PixelSurface::fillAllWhite() {
  pixels_.reset();
  white_ = true;
}

void PixelSurface::adopt(Pixels pixels) {
  pixels_ = std::move(pixels);
  white_ = false;
}

PixelSurface::Pixels PixelSurface::release() {
  white_ = false;
  // The surface is left empty, so the next data() allocates zeroed pixels.
  return std::move(pixels_);
}

}  // namespace deskdig
