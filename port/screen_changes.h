// What the game's drawing leaves on the screen, batch by batch, and which of it
// the back end has not been handed yet.
//
// Each drawing on the screen is noted pixel by pixel as it happens, with the
// value it puts there at that moment (a later change to its source bitmap does
// not change what it drew). At the end of the batch only the pixels whose value
// differs from what was handed over before go to the back end: in each tile one
// rectangle around them where every pixel in it was drawn in this batch, else in
// as few rectangles of pixels drawn in this batch as a simple cover finds. A
// pixel the batch did not draw is never handed over: another program may have
// drawn there since.
// So a frame that draws the same figure on the same spot again hands over
// nothing, and a debris erase followed by a blink that puts the same pixel back
// hands over nothing for that pixel.
//
// The picture is sparse: square tiles, made where the game draws and dropped
// when it has not drawn there for a while (a tile dropped is handed over whole
// the next time it is drawn). A standing figure and its goal keep a few tiles.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class ScreenChanges {
 public:
  static constexpr int kTile = 32;

  // Notes that `area` (inside the screen) now shows valueAt(x, y) at each (x, y).
  template <typename ValueAt>
  void draw(const PixelRect& area, ValueAt valueAt) {
    forEachTilePart(area, [&](Tile& tile, const PixelRect& part) {
      if (!tile.pending) {
        tile.pending = true;
        pending_.push_back(&tile);
      }
      tile.lastBatch = batch_;
      for (int y = part.y; y < part.y + part.h; ++y) {
        for (int x = part.x; x < part.x + part.w; ++x) tile.note(x - tile.left, y - tile.top, valueAt(x, y));
      }
    });
  }

  // Hands the back end every pixel of this batch whose value differs from what
  // it was handed before, and starts the next batch.
  void send(ScreenBackend& backend);

  // The screen in `area` may no longer show what was handed over.
  void forget(const PixelRect& area);
  void forgetAll();
  // Nothing known, nothing pending: a new screen.
  void clear();

  // Whether `area` touches a tile the last batch drew in.
  bool lastBatchDrewNear(const PixelRect& area) const;

  // Tiles held, for tests of the picture's size.
  std::size_t tileCount() const { return tiles_.size(); }

 private:
  static constexpr Pixel kUnknown = 0xFFFFFFFFu;  // never a value: those stay below 0x02000000
  static constexpr int kKeptBatches = 64;         // a tile not drawn for this long is dropped

  struct Tile {
    int left = 0, top = 0;
    std::uint64_t lastBatch = 0;
    bool pending = false;
    std::array<Pixel, kTile * kTile> shown;  // what the back end was handed
    std::array<Pixel, kTile * kTile> drawn;  // this batch's value, where `touched`
    std::array<std::uint32_t, kTile> touched{};  // one bit a pixel, a word a row

    Tile() { shown.fill(kUnknown); }
    void note(int x, int y, Pixel value) {
      drawn[static_cast<std::size_t>(y * kTile + x)] = value;
      touched[static_cast<std::size_t>(y)] |= std::uint32_t{1} << x;
    }
  };

  // Visits the part of `area` in each tile it touches, making missing tiles.
  template <typename Visit>
  void forEachTilePart(const PixelRect& area, Visit visit);
  static std::uint64_t KeyOf(int column, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
  }
  Tile& tileAt(int column, int row);
  void sendTile(Tile& tile, ScreenBackend& backend);
  // Hands over `area` of a tile (tile coordinates), every pixel of it drawn in this batch.
  void putDrawn(const Tile& tile, const PixelRect& area, ScreenBackend& backend);

  std::unordered_map<std::uint64_t, std::unique_ptr<Tile>> tiles_;
  std::vector<Tile*> pending_;  // tiles drawn in this batch
  std::uint64_t batch_ = 1;
  std::vector<Pixel> buffer_;   // one rectangle's pixels on their way out
};

template <typename Visit>
void ScreenChanges::forEachTilePart(const PixelRect& area, Visit visit) {
  if (area.empty()) return;
  for (int row = area.y / kTile; row <= (area.y + area.h - 1) / kTile; ++row) {
    for (int column = area.x / kTile; column <= (area.x + area.w - 1) / kTile; ++column) {
      Tile& tile = tileAt(column, row);
      const int x0 = std::max(area.x, tile.left), x1 = std::min(area.x + area.w, tile.left + kTile);
      const int y0 = std::max(area.y, tile.top), y1 = std::min(area.y + area.h, tile.top + kTile);
      visit(tile, PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
  }
}

}  // namespace deskdig
