// What a screen back end provides to the portable screen layer (port/gdi_layer.cpp).
//
// A back end owns the screen and every off-screen bitmap. The layer does all the
// clipping, so a back end only ever sees rectangles that lie wholly inside both the
// source and the destination. Pixels cross this boundary as 0x00bbggrr values.
// Off Windows only; the game and the form stand-ins never include this header.
#pragma once

#include <cstdint>
#include <memory>

namespace deskdig {

using Pixel = std::uint32_t;  // 0x00bbggrr

// The screen or an off-screen bitmap. Back ends derive their own kinds.
class Surface {
 public:
  Surface(int width, int height) : width_(width), height_(height) {}
  virtual ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

 private:
  int width_;
  int height_;
};

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  virtual Surface& screen() = 0;
  // A bitmap in the screen's pixel format; its contents are undefined until drawn.
  virtual std::unique_ptr<Surface> createSurface(int width, int height) = 0;

  // Rectangles are already clipped to both surfaces and are never empty.
  virtual void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) = 0;
  virtual void fillWhite(Surface& dst, int x, int y, int w, int h) = 0;
  // (x, y) lies inside the surface.
  virtual Pixel pixel(Surface& surface, int x, int y) = 0;
};

// The back end the layer forwards to; the caller keeps it alive while installed.
void InstallScreenBackend(ScreenBackend* backend);

}  // namespace deskdig
