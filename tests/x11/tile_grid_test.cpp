// The bookkeeping of which tiles of a client-side copy are known.
#include <gtest/gtest.h>

#include "platform/x11/tile_grid.h"

namespace deskdig {
namespace {

constexpr int T = TileGrid::kTile;

// 3 x 2 tiles, the last column and row cut short by the pixmap's edge.
TileGrid EdgyGrid() { return TileGrid(2 * T + 36, T + 6); }

TEST(X11TileGrid, NothingIsKnownUntilWhollyCovered) {
  TileGrid grid = EdgyGrid();
  EXPECT_FALSE(grid.known(0, 0));
  grid.learnCovered({1, 0, T, T});  // misses column 0 of the first tile
  EXPECT_FALSE(grid.known(0, 0));
  EXPECT_FALSE(grid.known(T, 0));
  grid.learnCovered({0, 0, T, T});
  EXPECT_TRUE(grid.known(T - 1, T - 1));
  EXPECT_FALSE(grid.known(T, 0));
  // Tiles cut short by the edge count as covered by what lies on the pixmap.
  grid.learnCovered({2 * T, T, 36, 6});
  EXPECT_TRUE(grid.known(2 * T + 35, T + 5));
}

TEST(X11TileGrid, ForgettingTouchesEveryTileTheAreaReaches) {
  TileGrid grid = EdgyGrid();
  grid.learnCovered({0, 0, 2 * T + 36, T + 6});
  grid.forget({T - 1, T - 1, 2, 2});  // one pixel in each of four tiles
  for (int x : {0, T}) {
    for (int y : {0, T}) EXPECT_FALSE(grid.known(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(grid.known(2 * T, 0));
  EXPECT_TRUE(grid.known(2 * T, T));
}

TEST(X11TileGrid, UnknownBoundsAreWholeTilesClippedAtTheEdge) {
  TileGrid grid = EdgyGrid();
  EXPECT_EQ(grid.unknownBounds({2 * T + 35, T + 5, 1, 1}), (PixelRect{2 * T, T, 36, 6}));
  grid.learnCovered({0, 0, 2 * T + 36, T + 6});
  EXPECT_TRUE(grid.unknownBounds({0, 0, 2 * T + 36, T + 6}).empty());
  grid.forget({0, 0, 1, 1});
  grid.forget({2 * T, T, 1, 1});
  // Two unknown tiles in opposite corners: one rectangle holds both.
  EXPECT_EQ(grid.unknownBounds({0, 0, 2 * T + 36, T + 6}), (PixelRect{0, 0, 2 * T + 36, T + 6}));
  EXPECT_EQ(grid.unknownBounds({T, 0, T, T}), PixelRect{}) << "only known tiles in the area";
}

}  // namespace
}  // namespace deskdig
