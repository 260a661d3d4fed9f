// Headless back end: the screen is a picture in memory that tests paint and read.
// The template for a new screen back end: [x] size  [x] capture, a copy of the
// picture  [x] put, on the desktop itself (a restore paints the captured colour)
// or in an overlay above it (a restore is see-through)  [x] drawnByOthers, where
// paint() painted  [x] endBatch, nothing to send  [x] news, where paint() painted.
#pragma once

#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class HeadlessScreen : public ScreenBackend {
 public:
  enum class Drawing { OnTheDesktop, InAnOverlay };
  HeadlessScreen(int width, int height, Pixel fill = 0, Drawing drawing = Drawing::OnTheDesktop);

  int width() const { return size_.width; }
  // Another program paints the desktop; `seen`: the back end notices.
  void paint(const PixelRect& area, Pixel value, bool seen = true);

  // What the user sees: the overlay where it is opaque, else the desktop.
  Pixel at(int x, int y) const;
  std::vector<Pixel> pixels() const;

  PixelSize size() const override { return size_; }
  std::unique_ptr<ScreenPicture> capture() override;
  void put(const PixelRect& area, const Pixel* pixels) override;
  std::vector<PixelRect> drawnByOthers() override;
  void endBatch() override {}
  ScreenNews news() override { return {.redo = false, .drawnByOthers = drawnByOthers_}; }

 private:
  static constexpr Pixel kSeeThrough = kRestored;  // in the overlay; never a colour
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * size_.width + x; }

  PixelSize size_;
  std::vector<Pixel> desktop_, overlay_;  // overlay_ empty: drawing on the desktop
  std::vector<PixelRect> drawnByOthers_;
};

}  // namespace deskdig
