// What a screen back end provides to the portable screen layer (port/gdi_layer.cpp).
//
// A back end owns the screen and every off-screen bitmap. The layer does all the
// clipping, so a back end only ever sees rectangles that lie wholly inside both the
// source and the destination. Pixels cross this boundary as 0x00bbggrr values.
//
// The layer draws on the screen for the back end: it composes what each batch of
// drawing (one handler: a frame, a key, a menu command) leaves on the screen and
// hands the back end only the pixels that differ from what it handed before
// (`putScreen`), then ends the batch (`flush`). A batch whose net effect is
// nothing reaches the back end as a flush alone.
// Off Windows only; the game and the form stand-ins never include this header.
#pragma once

#include <cstdint>
#include <memory>

namespace deskdig {

using Pixel = std::uint32_t;  // 0x00bbggrr
inline constexpr Pixel kWhite = 0x00FFFFFFu;  // what WHITENESS fills with

// A value the layer hands to `putScreen` with this bit set puts back what the
// screen showed when it was captured. A back end that draws on the desktop
// itself paints it as its colour; one that draws in an overlay above the
// desktop makes it see-through, so whatever is beneath now shows.
inline constexpr Pixel kRestored = 0x01000000u;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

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

  // Rectangles are already clipped to both surfaces and are never empty. The
  // destination is always a bitmap; the source is a bitmap or the screen (the
  // capture: what the screen shows).
  virtual void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) = 0;
  virtual void fillWhite(Surface& dst, int x, int y, int w, int h) = 0;
  // (x, y) lies inside the surface.
  virtual Pixel pixel(Surface& surface, int x, int y) = 0;

  // The end of a batch, before the layer hands anything over: a back end that
  // follows other programs' drawing tells the layer where they drew over its
  // own (ForgetScreen), so that this batch already draws it again.
  virtual void catchUp() {}
  // Pixels to show on the screen: area.h rows of area.w values, area inside the
  // screen. Values may carry kRestored.
  virtual void putScreen(const PixelRect& area, const Pixel* pixels) = 0;
  // The end of a batch, after the layer handed over its pixels: whatever was
  // put goes out now.
  virtual void flush() {}
};

// The back end the layer forwards to; the caller keeps it alive while installed.
// Installing one starts with nothing known of the screen.
void InstallScreenBackend(ScreenBackend* backend);

// The end of a batch of drawing (the window shell calls it after each handler):
// the back end catches up, the pixels that changed go to it, then its flush.
void FlushScreen();

// For back ends: the screen in `area` may no longer show what the layer put
// there (another program drew over it). Whatever a later batch draws there is
// handed over again, changed or not.
void ForgetScreen(const PixelRect& area);
void ForgetWholeScreen();

// Every batch hands over every pixel it drew, changed or not, and nothing else:
// the same as ForgetWholeScreen before every batch. For back ends that cannot tell when
// the screen changes beneath them, and for tests that compare the two ways.
void SendEveryDrawing(bool every);

}  // namespace deskdig
