// Which pixels of a bitmap the game has written since they were copied from the
// screen, one bit a pixel (memory: a 32nd of the bitmap's own).
//
// A copy of the world snapshot back onto the screen where it was captured is a
// restore (kRestored) wherever the snapshot is still as captured: a back end
// that draws in an overlay shows what is beneath there, since the windows may
// have changed since the launch. What the game has written into the snapshot
// (a carved hole) is a drawing like any other. Written pixels are told by
// writes, not by colour: a hole carved into open space keeps its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class WrittenMask {
 public:
  WrittenMask(int width, int height);

  // The area now holds what the screen showed: nothing written there.
  void markCaptured(const PixelRect& area) { set(area, false); }
  // The game wrote the area.
  void markWritten(const PixelRect& area) { set(area, true); }
  bool written(int x, int y) const;

 private:
  void set(const PixelRect& area, bool value);

  int width_, height_;
  int wordsPerRow_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace deskdig
