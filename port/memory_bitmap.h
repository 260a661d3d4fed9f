// An off-screen bitmap in memory: the world snapshot, the debris sheet, the hole
// brush. Every copy, fill and pixel read of the Windows names runs here.
//
// The pixels live in square tiles, each made at its first need: a bitmap filled
// with one colour holds no pixels at all, and a copy of the captured screen
// holds only a note of where in the picture each tile comes from until the
// tile is first read or written. So a screen-sized snapshot costs neither
// memory nor reads at the start, only where the game looks.
#pragma once

#include <memory>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class MemoryBitmap {
 public:
  static constexpr int kTile = 64;

  // Black, as a fresh compatible bitmap is.
  MemoryBitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // The rectangles below lie inside this bitmap (and the source): the layer clips.
  Pixel at(int x, int y);
  void fill(const PixelRect& area, Pixel value);
  // From (sx, sy) of `source`, which may be this bitmap: overlapping copies
  // come out as if the source were read whole first.
  void copy(const PixelRect& area, MemoryBitmap& source, int sx, int sy);
  // From (sx, sy) of the captured screen, read at the tiles' first need.
  void copy(const PixelRect& area, const std::shared_ptr<ScreenPicture>& picture, int sx, int sy);

 private:
  struct Tile {
    std::unique_ptr<Pixel[]> pixels;         // none: every pixel is `uniform`, or still in `picture`
    Pixel uniform = 0;
    std::shared_ptr<ScreenPicture> picture;  // pending: the tile is the picture's at (fromX, fromY)
    int fromX = 0, fromY = 0;
  };

  PixelRect tileArea(int column, int row) const;
  Tile& tileAt(int x, int y) { return tiles_[static_cast<std::size_t>((y / kTile) * columns_ + x / kTile)]; }
  // The tile's pixels, made (and read from the picture) if need be.
  Pixel* pixelsOf(Tile& tile, const PixelRect& area);
  // Runs `visit(tile, its area, the part of `area` in it)` for each tile `area` touches.
  template <typename Visit>
  void forEachTile(const PixelRect& area, Visit visit);

  int width_, height_, columns_;
  std::vector<Tile> tiles_;
};

}  // namespace deskdig
