/*
 * Keeps an off-screen bitmap as a grid of kTile-square tiles. Each tile is one uniform colour, a
 * pending reference into a captured ScreenPicture, or a made pixel array. forEachTile splits a
 * rectangle into per-tile parts. fill and both copies either replace a fully covered tile's state
 * cheaply, or call pixelsOf to make its pixels and then write the covered part. Rectangles must
 * already be clipped to the bitmap.
 */
#include "port/memory_bitmap.h"

#include <algorithm>

namespace deskdig {

// Rounds up so that partial tiles cover the right and bottom edges: 100 x 130 gives 2 columns and
// 3 rows, six tiles, all uniform 0.
MemoryBitmap::MemoryBitmap(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * ((height + kTile - 1) / kTile)) {}

// Edge tiles are cut short: in a 100-wide bitmap, column 1 starts at 64 and is 36 wide. Rows in a
// tile's array keep a stride of kTile all the same.
PixelRect MemoryBitmap::tileArea(int column, int row) const {
  const int x = column * kTile, y = row * kTile;
  return {x, y, std::min(kTile, width_ - x), std::min(kTile, height_ - y)};
}

template <typename Visit>
void MemoryBitmap::forEachTile(const PixelRect& area, Visit visit) {
  if (area.empty()) return;
  for (int row = area.y / kTile; row <= (area.y + area.h - 1) / kTile; ++row) {
    for (int column = area.x / kTile; column <= (area.x + area.w - 1) / kTile; ++column) {
      const PixelRect whole = tileArea(column, row);
      const int x0 = std::max(area.x, whole.x), x1 = std::min(area.x + area.w, whole.x + whole.w);
      const int y0 = std::max(area.y, whole.y), y1 = std::min(area.y + area.h, whole.y + whole.h);
      visit(tiles_[static_cast<std::size_t>(row * columns_ + column)], whole, PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
  }
}

Pixel* MemoryBitmap::pixelsOf(Tile& tile, const PixelRect& area) {
  if (tile.pixels) return tile.pixels.get();
  // The array starts uninitialised; only the tile's area is then filled, so the unused row ends of
  // an edge tile hold no set values.
  tile.pixels = std::make_unique_for_overwrite<Pixel[]>(static_cast<std::size_t>(kTile) * kTile);
  if (tile.picture) {
    // A pending tile reads its whole area from the picture at the noted origin, then lets go of
    // the picture.
    tile.picture->read({tile.fromX, tile.fromY, area.w, area.h}, tile.pixels.get(), kTile);
    tile.picture.reset();
  } else {
    for (int y = 0; y < area.h; ++y) std::fill_n(tile.pixels.get() + y * kTile, area.w, tile.uniform);
  }
  return tile.pixels.get();
}

Pixel MemoryBitmap::at(int x, int y) {
  Tile& tile = tileAt(x, y);
  // The probes and restores of every frame come here: a tile already made needs no area.
  const Pixel* pixels = tile.pixels ? tile.pixels.get() : pixelsOf(tile, tileArea(x / kTile, y / kTile));
  // Indexes within the tile by the remainders of x and y, which assumes non-negative coordinates
  // inside the bitmap.
  return pixels[(y % kTile) * kTile + x % kTile];
}

void MemoryBitmap::fill(const PixelRect& area, Pixel value) {
  forEachTile(area, [&](Tile& tile, const PixelRect& whole, const PixelRect& part) {
    // A fully covered tile drops its pixels and any pending picture and becomes one colour again.
    if (part == whole) {
      tile.pixels.reset();
      tile.picture.reset();
      tile.uniform = value;
      return;
    }
    Pixel* pixels = pixelsOf(tile, whole);
    for (int y = part.y; y < part.y + part.h; ++y) {
      std::fill_n(pixels + (y - whole.y) * kTile + (part.x - whole.x), part.w, value);
    }
  });
}

void MemoryBitmap::copy(const PixelRect& area, MemoryBitmap& source, int sx, int sy) {
  // Read whole before anything is written: the source may be this bitmap.
  std::vector<Pixel> buffer(static_cast<std::size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) buffer[static_cast<std::size_t>(y * area.w + x)] = source.at(sx + x, sy + y);
  }
  forEachTile(area, [&](Tile& tile, const PixelRect& whole, const PixelRect& part) {
    Pixel* pixels = pixelsOf(tile, whole);
    for (int y = part.y; y < part.y + part.h; ++y) {
      std::copy_n(buffer.begin() + (y - area.y) * area.w + (part.x - area.x), part.w,
                  pixels + (y - whole.y) * kTile + (part.x - whole.x));
    }
  });
}

void MemoryBitmap::copy(const PixelRect& area, const std::shared_ptr<ScreenPicture>& picture, int sx, int sy) {
  forEachTile(area, [&](Tile& tile, const PixelRect& whole, const PixelRect& part) {
    const int fromX = sx + part.x - area.x, fromY = sy + part.y - area.y;
    // A fully covered tile only records the picture and the origin of its top-left corner, so
    // reading waits for pixelsOf. A partial tile is made first, which reads any earlier pending
    // picture, and then only the covered part is read now.
    if (part == whole) {
      tile.pixels.reset();
      tile.picture = picture;
      tile.fromX = fromX;
      tile.fromY = fromY;
      return;
    }
    Pixel* pixels = pixelsOf(tile, whole);
    picture->read({fromX, fromY, part.w, part.h}, pixels + (part.y - whole.y) * kTile + (part.x - whole.x), kTile);
  });
}

}  // namespace deskdig
