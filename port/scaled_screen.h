// A screen seen through whole s x s blocks: the game plays on a scaled desktop
// (a laptop at 200%) in pixels as large as the desktop's own, while the screen
// back end beneath keeps working in its physical pixels.
//
// A game pixel is the top-left physical pixel of its block when read, and the
// whole block when drawn. A restore is the exception: a restored block shows the
// launch picture at full resolution (on the desktop), or see-through (in an
// overlay), so the desktop is as sharp after the figure passed as before.
#pragma once

#include <memory>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class MemoryBitmap;

class ScaledScreen : public ScreenBackend {
 public:
  // `scale` at least 1; 1 hands everything through as it is.
  ScaledScreen(std::unique_ptr<ScreenBackend> physical, int scale);
  ~ScaledScreen() override;

  int scale() const { return scale_; }
  ScreenBackend& physical() { return *physical_; }

  // The physical size divided by the scale, rounded down: a partial block at
  // the right or bottom edge is never played on.
  PixelSize size() const override;
  std::unique_ptr<ScreenPicture> capture() override;
  void put(const PixelRect& area, const Pixel* pixels) override;
  // Each physical rectangle widened to the blocks it touches.
  std::vector<PixelRect> drawnByOthers() override;
  ScreenNews news() override;
  void endBatch() override;

 private:
  std::vector<PixelRect> InBlocks(const std::vector<PixelRect>& physical) const;

  std::unique_ptr<ScreenBackend> physical_;
  int scale_;
  // The physical launch picture, read tile by tile at first need: the game's
  // reads take block corners from it, restores take whole blocks.
  std::shared_ptr<MemoryBitmap> launch_;
  std::vector<Pixel> blocks_;  // put's physical pixels, kept to spare allocations
};

}  // namespace deskdig
