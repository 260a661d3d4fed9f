// The damage kept for a commit covers every pixel drawn, however many drawings
// a batch holds, in a short list of rectangles.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/wayland/damage_region.h"

namespace deskdig::testing {
namespace {

bool Covered(const DamageRegion& region, int x, int y) {
  for (const PixelRect& r : region.rects()) {
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  }
  return false;
}

TEST(DamageRegionTest, ScatteredDrawingsStayCoveredInAFewRectangles) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(0, 300), side(1, 12);
  DamageRegion region;
  std::vector<PixelRect> drawn;
  for (int i = 0; i < 200; ++i) {
    drawn.push_back({place(random), place(random), side(random), side(random)});
    region.add(drawn.back());
    ASSERT_LE(region.rects().size(), DamageRegion::kMostRects);
  }
  for (const PixelRect& r : drawn) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(Covered(region, x, y)) << x << "," << y;
    }
  }
}

TEST(DamageRegionTest, AFewDrawingsAreDamagedExactly) {
  DamageRegion region;
  region.add({10, 10, 20, 20});
  region.add({12, 12, 3, 3});  // inside the first
  region.add({100, 50, 8, 8});
  EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{10, 10, 20, 20}, {100, 50, 8, 8}}));
  region.add({0, 0, 200, 100});  // over both
  EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 200, 100}}));
}

}  // namespace
}  // namespace deskdig::testing
