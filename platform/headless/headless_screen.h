// Headless back end: a screen held in memory, for tests, benchmarks and long runs.
//
// Implemented: [x] screen of any size and picture  [x] off-screen bitmaps
//              [x] exact pixel reads  [x] overlapping copies
//              [x] the screen's pixels put as the layer hands them over, on the
//                  desktop itself or in an overlay above it (kRestored see-through)
// Keys come from the layer's key table (deskdig::SetKeyHeld), which tests set.
#pragma once

#include <memory>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class MemorySurface : public Surface {
 public:
  MemorySurface(int width, int height, Pixel fill = 0);

  Pixel at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, Pixel p) { pixels_[index(x, y)] = p; }
  // Clipped to the surface.
  void fill(int x, int y, int w, int h, Pixel p);
  const std::vector<Pixel>& pixels() const { return pixels_; }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width() + x; }
  std::vector<Pixel> pixels_;
};

// Where the game's drawing goes: onto the desktop, as on an X11 root window, or
// into an overlay above it, as under a compositor or on Wayland.
enum class DrawingPlace { Desktop, Overlay };

class HeadlessScreen : public ScreenBackend {
 public:
  HeadlessScreen(int width, int height, Pixel fill = 0, DrawingPlace place = DrawingPlace::Desktop);

  // The desktop: what other programs paint (tests, before the game starts and
  // after). Drawing on the desktop, the game's pixels land here too.
  MemorySurface& pixels() { return screen_; }
  // What the user sees: the overlay where it is opaque, else the desktop.
  Pixel shown(int x, int y) const;
  std::vector<Pixel> shownPixels() const;

  Surface& screen() override { return screen_; }
  std::unique_ptr<Surface> createSurface(int width, int height) override;
  // Reads of the screen see what the user sees, as a capture by the real back
  // ends does (an X11 compositor's picture includes the overlay).
  void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) override;
  void fillWhite(Surface& dst, int x, int y, int w, int h) override;
  Pixel pixel(Surface& surface, int x, int y) override;
  // On the desktop a restore paints the captured colour; in the overlay it is
  // see-through, so the desktop as it is now shows.
  void putScreen(const PixelRect& area, const Pixel* pixels) override;

 private:
  Pixel read(const MemorySurface& surface, int x, int y) const {
    return &surface == &screen_ ? shown(x, y) : surface.at(x, y);
  }

  MemorySurface screen_;
  std::unique_ptr<MemorySurface> overlay_;  // drawing in an overlay only; kSeeThrough where nothing shows
};

}  // namespace deskdig
