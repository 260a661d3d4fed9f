// Headless back end: a screen held in memory, for tests, benchmarks and long runs.
//
// Implemented: [x] screen of any size and picture  [x] off-screen bitmaps
//              [x] exact pixel reads  [x] overlapping copies
//              [x] the screen's pixels put as the layer hands them over
// Keys come from the layer's key table (deskdig::SetKeyHeld), which tests set.
#pragma once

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

class HeadlessScreen : public ScreenBackend {
 public:
  HeadlessScreen(int width, int height, Pixel fill = 0);

  // The live screen, which tests paint before the game starts and read afterwards.
  MemorySurface& pixels() { return screen_; }

  Surface& screen() override { return screen_; }
  std::unique_ptr<Surface> createSurface(int width, int height) override;
  void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) override;
  void fillWhite(Surface& dst, int x, int y, int w, int h) override;
  Pixel pixel(Surface& surface, int x, int y) override;
  // A restore shows the captured colour: this screen is the desktop itself.
  void putScreen(const PixelRect& area, const Pixel* pixels) override;

 private:
  MemorySurface screen_;
};

}  // namespace deskdig
