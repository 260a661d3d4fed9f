#include "port/screen_changes.h"

#include <algorithm>
#include <bit>

namespace deskdig {
namespace {

// The bits of columns [from, to) of a tile's row.
std::uint32_t SpanBits(int from, int to) {
  const std::uint32_t below = to >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << to) - 1;
  return below & ~((std::uint32_t{1} << from) - 1);
}

}  // namespace

ScreenChanges::Tile& ScreenChanges::tileAt(int column, int row) {
  std::unique_ptr<Tile>& slot = tiles_[KeyOf(column, row)];
  if (!slot) {
    slot = std::make_unique<Tile>();
    slot->left = column * kTile;
    slot->top = row * kTile;
  }
  return *slot;
}

void ScreenChanges::send(ScreenBackend& backend) {
  for (Tile* tile : pending_) {
    sendTile(*tile, backend);
    tile->touched.fill(0);
    tile->pending = false;
  }
  pending_.clear();
  // Where the game stopped drawing (a hole, a goal collected long ago) nothing
  // needs comparing any more.
  std::erase_if(tiles_, [&](const auto& entry) { return entry.second->lastBatch + kKeptBatches < batch_; });
  ++batch_;
}

bool ScreenChanges::lastBatchDrewNear(const PixelRect& area) const {
  return std::any_of(tiles_.begin(), tiles_.end(), [&](const auto& entry) {
    const Tile& tile = *entry.second;
    return tile.lastBatch + 1 == batch_ && area.x < tile.left + kTile && tile.left < area.x + area.w &&
           area.y < tile.top + kTile && tile.top < area.y + area.h;
  });
}

void ScreenChanges::sendTile(Tile& tile, ScreenBackend& backend) {
  // Which drawn pixels changed, a word a row; what is handed over is known
  // from here on.
  std::array<std::uint32_t, kTile> changed{};
  bool any = false;
  for (int y = 0; y < kTile; ++y) {
    for (std::uint32_t bits = tile.touched[static_cast<std::size_t>(y)]; bits != 0; bits &= bits - 1) {
      const int x = std::countr_zero(bits);
      const auto i = static_cast<std::size_t>(y * kTile + x);
      if (tile.drawn[i] != tile.shown[i]) changed[static_cast<std::size_t>(y)] |= std::uint32_t{1} << x;
      tile.shown[i] = tile.drawn[i];
    }
    any |= changed[static_cast<std::size_t>(y)] != 0;
  }
  if (!any) return;

  // Usually every pixel between the changes was drawn in this batch (a figure's
  // box restored and drawn again): then one rectangle goes. A pixel not drawn
  // now is never sent, even where its value is known: another program may have
  // drawn there since.
  int top = kTile, bottom = -1;
  std::uint32_t columns = 0;
  for (int y = 0; y < kTile; ++y) {
    if (changed[static_cast<std::size_t>(y)] == 0) continue;
    top = std::min(top, y);
    bottom = y;
    columns |= changed[static_cast<std::size_t>(y)];
  }
  const int left = std::countr_zero(columns), right = kTile - std::countl_zero(columns);
  const std::uint32_t span = SpanBits(left, right);
  bool allDrawn = true;
  for (int y = top; y <= bottom && allDrawn; ++y) allDrawn = (tile.touched[static_cast<std::size_t>(y)] & span) == span;
  if (allDrawn) {
    putDrawn(tile, {left, top, right - left, bottom - top + 1}, backend);
    return;
  }

  // Else rectangles of pixels drawn in this batch, none sent twice, each grown
  // from the first changed pixel left: across the stretch of such pixels
  // through it (within the changed columns), then down while that stretch is
  // there, then cut to the changes it holds. A step of the figure is then its
  // restored box in one rectangle and the new cells beyond the box: each
  // rectangle is one more request for the server to carry out, and cutting the
  // box row by row costs more than the unchanged pixels it sends again.
  std::array<std::uint32_t, kTile> remaining = changed;
  std::array<std::uint32_t, kTile> sent{};
  const auto free = [&](int row) {
    return tile.touched[static_cast<std::size_t>(row)] & ~sent[static_cast<std::size_t>(row)];
  };
  for (int y = top; y <= bottom; ++y) {
    while (remaining[static_cast<std::size_t>(y)] != 0) {
      const int x = std::countr_zero(remaining[static_cast<std::size_t>(y)]);
      const std::uint32_t here = free(y);
      const int from = std::max(left, x + 1 - std::countl_one(here << (kTile - 1 - x)));
      const int to = std::min(right, x + std::countr_one(here >> x));
      const std::uint32_t stretch = SpanBits(from, to);
      int last = y;
      std::uint32_t held = 0;
      for (int row = y; row < kTile && (free(row) & stretch) == stretch; ++row) {
        const std::uint32_t inRow = remaining[static_cast<std::size_t>(row)] & stretch;
        if (inRow == 0) continue;
        last = row;
        held |= inRow;
      }
      const int x0 = std::countr_zero(held), x1 = kTile - std::countl_zero(held);
      const std::uint32_t cover = SpanBits(x0, x1);
      for (int row = y; row <= last; ++row) {
        remaining[static_cast<std::size_t>(row)] &= ~cover;
        sent[static_cast<std::size_t>(row)] |= cover;
      }
      putDrawn(tile, {x0, y, x1 - x0, last - y + 1}, backend);
    }
  }
}

void ScreenChanges::putDrawn(const Tile& tile, const PixelRect& area, ScreenBackend& backend) {
  buffer_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  for (int y = 0; y < area.h; ++y) {
    std::copy_n(tile.drawn.begin() + static_cast<std::ptrdiff_t>((area.y + y) * kTile + area.x), area.w,
                buffer_.begin() + static_cast<std::ptrdiff_t>(y) * area.w);
  }
  backend.put({tile.left + area.x, tile.top + area.y, area.w, area.h}, buffer_.data());
}

void ScreenChanges::forget(const PixelRect& area) {
  if (area.empty()) return;
  const int x1 = area.x + area.w, y1 = area.y + area.h;
  const auto forgetIn = [&](Tile& tile) {
    const int left = std::max(area.x, tile.left), right = std::min(x1, tile.left + kTile);
    for (int y = std::max(area.y, tile.top); y < std::min(y1, tile.top + kTile); ++y) {
      const auto row = tile.shown.begin() + static_cast<std::ptrdiff_t>((y - tile.top) * kTile);
      if (left < right) std::fill(row + (left - tile.left), row + (right - tile.left), kUnknown);
    }
  };
  // A large area (the whole screen, now and then) holds more tile places than
  // there are tiles: then the tiles are visited, not the places.
  const int firstRow = std::max(area.y, 0) / kTile, firstColumn = std::max(area.x, 0) / kTile;
  const long places = static_cast<long>((y1 - 1) / kTile - firstRow + 1) * ((x1 - 1) / kTile - firstColumn + 1);
  if (places > static_cast<long>(tiles_.size())) {
    for (auto& entry : tiles_) forgetIn(*entry.second);
    return;
  }
  for (int row = firstRow; row <= (y1 - 1) / kTile; ++row) {
    for (int column = firstColumn; column <= (x1 - 1) / kTile; ++column) {
      auto found = tiles_.find(KeyOf(column, row));
      if (found != tiles_.end()) forgetIn(*found->second);
    }
  }
}

void ScreenChanges::forgetAll() {
  for (auto& entry : tiles_) entry.second->shown.fill(kUnknown);
}

void ScreenChanges::clear() {
  tiles_.clear();
  pending_.clear();
}

}  // namespace deskdig
