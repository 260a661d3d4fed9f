// Which pixels of a bitmap the game has written since they were copied from the
// screen, one bit a pixel (memory: a 32nd of the bitmap's own).
//
// In the overlay, a restore of the world snapshot onto the screen shows what is
// beneath wherever the snapshot is still as it was captured: the windows there
// may have changed since, and the overlay stays above them. Only what the game
// has written into the snapshot (a carved hole) is painted. Written pixels are
// told by writes, not by colour: a hole carved into open space keeps its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/x11/tile_grid.h"

namespace deskdig {

class WrittenMask {
 public:
  WrittenMask(int width, int height);

  // The area now holds what the screen showed: nothing written there.
  void markCaptured(const PixelRect& area) { set(area, false); }
  // The game wrote the area.
  void markWritten(const PixelRect& area) { set(area, true); }
  bool written(int x, int y) const;

  // Calls visit(x, length) for each run of written pixels in row y from column x
  // for w columns, left to right.
  template <typename Visit>
  void forEachWrittenRun(int y, int x, int w, Visit visit) const {
    int column = x;
    while (column < x + w) {
      if (!written(column, y)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < x + w && written(column, y)) ++column;
      visit(start, column - start);
    }
  }

 private:
  void set(const PixelRect& area, bool value);

  int width_, height_;
  int wordsPerRow_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace deskdig
