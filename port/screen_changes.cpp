#include "port/screen_changes.h"

namespace deskdig {

ScreenChanges::Tile& ScreenChanges::tileAt(int column, int row) {
  std::unique_ptr<Tile>& slot = tiles_[KeyOf(column, row)];
  if (!slot) {
    slot = std::make_unique<Tile>();
    slot->left = column * kTile;
    slot->top = row * kTile;
  }
  return *slot;
}

void ScreenChanges::send(ScreenBackend& backend, bool every) {
  for (Tile* tile : pending_) {
    sendTile(*tile, backend, every);
    tile->touched.fill(0);
    tile->pending = false;
  }
  pending_.clear();
  // Where the game stopped drawing (a hole, a goal collected long ago) nothing
  // needs comparing any more.
  std::erase_if(tiles_, [&](const auto& entry) { return entry.second->lastBatch + kKeptBatches < batch_; });
  ++batch_;
}

void ScreenChanges::sendTile(Tile& tile, ScreenBackend& backend, bool every) {
  auto touched = [&](int x, int y) { return ((tile.touched[static_cast<std::size_t>(y)] >> x) & 1u) != 0; };
  auto index = [](int x, int y) { return static_cast<std::size_t>(y * kTile + x); };
  auto changed = [&](int x, int y) {
    return touched(x, y) && (every || tile.drawn[index(x, y)] != tile.shown[index(x, y)]);
  };

  // Runs of changed pixels, row by row; a run bridges unchanged pixels drawn in
  // this batch (their value is known) but never an undrawn one. Runs that line
  // up with the row above grow its rectangle.
  std::vector<PixelRect> open, done;
  for (int y = 0; y < kTile; ++y) {
    if (tile.touched[static_cast<std::size_t>(y)] == 0) continue;
    std::vector<PixelRect> grown;
    for (int x = 0; x < kTile;) {
      if (!changed(x, y)) {
        ++x;
        continue;
      }
      int end = x + 1, k = x + 1;
      for (; k < kTile && touched(k, y); ++k) {
        if (changed(k, y)) end = k + 1;
      }
      const PixelRect run{x, y, end - x, 1};
      auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == y;
      });
      if (above != open.end()) {
        PixelRect taller = *above;
        taller.h += 1;
        open.erase(above);
        grown.push_back(taller);
      } else {
        grown.push_back(run);
      }
      x = k;
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(grown);
  }
  done.insert(done.end(), open.begin(), open.end());

  for (const PixelRect& r : done) {
    buffer_.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    for (int y = 0; y < r.h; ++y) {
      std::copy_n(tile.drawn.begin() + static_cast<std::ptrdiff_t>(index(r.x, r.y + y)), r.w,
                  buffer_.begin() + static_cast<std::ptrdiff_t>(y) * r.w);
    }
    backend.putScreen({tile.left + r.x, tile.top + r.y, r.w, r.h}, buffer_.data());
  }
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      if (touched(x, y)) tile.shown[index(x, y)] = tile.drawn[index(x, y)];
    }
  }
}

void ScreenChanges::forget(const PixelRect& area) {
  if (area.empty()) return;
  const int x1 = area.x + area.w, y1 = area.y + area.h;
  for (int row = std::max(area.y, 0) / kTile; row <= (y1 - 1) / kTile; ++row) {
    for (int column = std::max(area.x, 0) / kTile; column <= (x1 - 1) / kTile; ++column) {
      auto found = tiles_.find(KeyOf(column, row));
      if (found == tiles_.end()) continue;
      Tile& tile = *found->second;
      for (int y = std::max(area.y, tile.top); y < std::min(y1, tile.top + kTile); ++y) {
        for (int x = std::max(area.x, tile.left); x < std::min(x1, tile.left + kTile); ++x) {
          tile.shown[static_cast<std::size_t>((y - tile.top) * kTile + (x - tile.left))] = kUnknown;
        }
      }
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
