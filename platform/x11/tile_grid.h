// Which parts of a pixmap's client-side copy are known to equal the server's.
//
// The copy is kept in square tiles. A tile is known when every one of its pixels
// in the client copy equals the pixmap on the server; an unknown tile's client
// pixels mean nothing and are read from the server before anyone looks at them.
// Reading a tile that is already known again is harmless, so the grid may hand out
// more than strictly needed. Plain bookkeeping, no X.
#pragma once

#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class TileGrid {
 public:
  static constexpr int kTile = 64;

  // Every tile starts unknown: a new pixmap holds whatever the server left there.
  TileGrid(int width, int height);

  bool known(int x, int y) const { return known_[index(x / kTile, y / kTile)]; }
  // Every tile that `area` touches becomes unknown.
  void forget(const PixelRect& area);
  // Every tile that `area` covers wholly (as far as it lies on the pixmap) becomes known.
  void learnCovered(const PixelRect& area);
  // The smallest rectangle of whole tiles (clipped at the pixmap's edges) that holds
  // every unknown tile `area` touches; empty when all of them are known.
  PixelRect unknownBounds(const PixelRect& area) const;

 private:
  struct TileSpan {
    int first, last;  // inclusive tile indices
  };
  TileSpan touched(int pos, int len) const;
  std::size_t index(int column, int row) const { return static_cast<std::size_t>(row) * columns_ + column; }

  int width_, height_, columns_, rows_;
  std::vector<bool> known_;
};

}  // namespace deskdig
