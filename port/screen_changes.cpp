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
  lastDrawn_.clear();
  for (Tile* tile : pending_) {
    lastDrawn_.push_back({tile->left, tile->top, kTile, kTile});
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
  return std::any_of(lastDrawn_.begin(), lastDrawn_.end(), [&](const PixelRect& tile) {
    return area.x < tile.x + tile.w && tile.x < area.x + area.w && area.y < tile.y + tile.h && tile.y < area.y + area.h;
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
  // box restored and drawn again): then one rectangle goes rather than a
  // rectangle for every run. A pixel not drawn now is never sent, even where its
  // value is known: another program may have drawn there since.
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

  // Runs of changed pixels, row by row; a run bridges unchanged pixels drawn in
  // this batch (their value is known) but never an undrawn one. Runs that line
  // up with the row above grow its rectangle.
  std::vector<PixelRect> open, done;
  for (int y = 0; y < kTile; ++y) {
    std::vector<PixelRect> grown;
    const std::uint32_t touched = tile.touched[static_cast<std::size_t>(y)];
    for (std::uint32_t remaining = changed[static_cast<std::size_t>(y)]; remaining != 0;) {
      const int x = std::countr_zero(remaining);
      const int drawnRun = std::countr_one(touched >> x);  // x and the drawn pixels right of it
      const std::uint32_t reach = SpanBits(x, x + drawnRun);
      const int end = kTile - std::countl_zero(changed[static_cast<std::size_t>(y)] & reach);
      remaining &= ~reach;
      const PixelRect run{x, y, end - x, 1};
      auto above = std::find_if(open.begin(), open.end(),
                                [&](const PixelRect& r) { return r.x == run.x && r.w == run.w && r.y + r.h == y; });
      if (above != open.end()) {
        PixelRect taller = *above;
        taller.h += 1;
        open.erase(above);
        grown.push_back(taller);
      } else {
        grown.push_back(run);
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(grown);
  }
  done.insert(done.end(), open.begin(), open.end());

  for (const PixelRect& r : done) putDrawn(tile, r, backend);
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
