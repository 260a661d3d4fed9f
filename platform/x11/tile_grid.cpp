/*
 * Records, per 64-pixel tile, whether a pixmap's client copy matches the server. forget widens to
 * every tile an area touches, learnCovered narrows to tiles wholly inside it, and unknownBounds
 * returns the tile-aligned box around the unknown tiles an area touches.
 */
#include "platform/x11/tile_grid.h"

#include <algorithm>

namespace deskdig {

// Rounds up, so a partial edge tile counts: width 130 gives 3 columns.
TileGrid::TileGrid(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + kTile - 1) / kTile),
      rows_((height + kTile - 1) / kTile),
      known_(static_cast<std::size_t>(columns_) * rows_, false) {}

// Needs len above zero: pos 60, len 10 gives tiles 0 to 1.
TileGrid::TileSpan TileGrid::touched(int pos, int len) const { return {pos / kTile, (pos + len - 1) / kTile}; }

void TileGrid::forget(const PixelRect& area) {
  if (area.empty()) return;
  const TileSpan cols = touched(area.x, area.w), rows = touched(area.y, area.h);
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = cols.first; c <= cols.last; ++c) known_[index(c, r)] = false;
  }
}

void TileGrid::learnCovered(const PixelRect& area) {
  if (area.empty()) return;
  // A tile is covered when its part on the pixmap lies inside the area; the last
  // column and row of tiles may be cut short by the pixmap's edge.
  const auto coveredSpan = [](int pos, int len, int extent) {
    const int first = (pos + kTile - 1) / kTile;
    const int end = pos + len;
    // Width 130, x 64, w 66 reaches the edge: tiles 1 to 2. With w 36, end 100 gives first 1 and
    // last 0, so no tile.
    const int last = end >= extent ? (extent - 1) / kTile : end / kTile - 1;
    return TileSpan{first, last};
  };
  const TileSpan cols = coveredSpan(area.x, area.w, width_), rows = coveredSpan(area.y, area.h, height_);
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = cols.first; c <= cols.last; ++c) known_[index(c, r)] = true;
  }
}

PixelRect TileGrid::unknownBounds(const PixelRect& area) const {
  if (area.empty()) return {};
  const TileSpan cols = touched(area.x, area.w), rows = touched(area.y, area.h);
  // Starts inverted, so c0 > c1 means every touched tile is known.
  int c0 = cols.last + 1, c1 = cols.first - 1, r0 = rows.last + 1, r1 = rows.first - 1;
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = cols.first; c <= cols.last; ++c) {
      if (known_[index(c, r)]) continue;
      c0 = std::min(c0, c), c1 = std::max(c1, c);
      r0 = std::min(r0, r), r1 = std::max(r1, r);
    }
  }
  if (c0 > c1) return {};
  const int x = c0 * kTile, y = r0 * kTile;
  // The last tile is cut at the edge: column 2 of width 130 spans 128 to 130.
  return {x, y, std::min((c1 + 1) * kTile, width_) - x, std::min((r1 + 1) * kTile, height_) - y};
}

}  // namespace deskdig
