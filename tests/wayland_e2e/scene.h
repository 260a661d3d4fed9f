// What the screen should show while the game runs, and the check of a screen
// read against it. The goal lands wherever the clock sends it, over anything,
// so the check lets one 12x12 box of white through anywhere.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "pixels.h"

namespace deskdig::testing {

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Scene {
  // Top-left corners; a life's figure stays drawn where it stood when the
  // next life starts. Each may show either walking frame.
  std::vector<Point> figures{};
  // Left columns of the 8x8 holes dug into the floor's top, their debris gone.
  std::vector<int> holes{};
  // Boxes left out of the check, e.g. the game's own window.
  std::vector<Box> ignored{};
};

// Whether `screen` (the whole screen, as grim read it) shows `scene` on the
// launch picture, but for the goal.
::testing::AssertionResult Shows(const Picture& screen, const Scene& scene);

// Whether pixel (x, y) of a hole dug at `holeX` may show `pixel`, for pixels
// inside the hole's 8x8 box: sky in the rounded hole, the ground or sky at its
// corners (the world is restored over them when the goal blinks or debris is
// erased there). False outside the box.
bool InHoleShowing(int holeX, int x, int y, Pixel pixel, bool& inside);

// Whether `screen` shows the launch picture everywhere but in the hole dug at
// `holeX`, which may show: what is left once the game has ended.
bool ShowsOnlyTheHole(const Picture& screen, int holeX);

}  // namespace deskdig::testing
