// The port's bitmaps: every operation the same as on a plain array of pixels,
// and a copy of the captured screen read only where the game looks.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "headless_game.h"
#include "port/memory_bitmap.h"

namespace deskdig::testing {
namespace {

// A picture that counts what it was asked for: sky above row 1000, and below
// it a colour for every pixel.
class CountingPicture final : public ScreenPicture {
 public:
  static Pixel At(int x, int y) { return y < 1000 ? kSky : static_cast<Pixel>(y * 4096 + x) & 0x00FFFFFFu; }
  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    pixelsRead += static_cast<long>(area.w) * area.h;
    for (int y = 0; y < area.h; ++y) {
      for (int x = 0; x < area.w; ++x) out[y * stride + x] = At(area.x + x, area.y + y);
    }
  }
  long pixelsRead = 0;
};

// Random fills and copies (within the bitmap, overlapping, and from the
// picture) on a bitmap whose sides end inside a tile, against a plain array.
TEST(MemoryBitmap, EveryOperationMatchesAPlainArray) {
  constexpr int kW = 150, kH = 90;
  MemoryBitmap bitmap(kW, kH);
  std::vector<Pixel> plain(kW * kH, 0);
  auto picture = std::make_shared<CountingPicture>();
  std::mt19937 random(7);
  const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  for (int step = 0; step < 400; ++step) {
    const int w = 1 + pick(kW), h = 1 + pick(kH);
    const PixelRect area{pick(kW - w + 1), pick(kH - h + 1), w, h};
    const int sx = pick(kW - w + 1), sy = pick(kH - h + 1);
    std::vector<Pixel> before = plain;
    switch (pick(3)) {
      case 0: {
        const Pixel value = static_cast<Pixel>(random()) & 0x00FFFFFFu;
        bitmap.fill(area, value);
        for (int y = 0; y < h; ++y) std::fill_n(&plain[(area.y + y) * kW + area.x], w, value);
        break;
      }
      case 1:
        bitmap.copy(area, bitmap, sx, sy);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) plain[(area.y + y) * kW + area.x + x] = before[(sy + y) * kW + sx + x];
        }
        break;
      default:
        bitmap.copy(area, picture, sx, sy);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) plain[(area.y + y) * kW + area.x + x] = CountingPicture::At(sx + x, sy + y);
        }
    }
    if (step % 20 == 0 || step == 399) {
      for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(bitmap.at(i % kW, i / kW), plain[i]) << "step " << step << " at " << i;
    }
  }
}

// A screen-sized snapshot costs nothing until the game looks: the start and a
// few frames of a figure falling read a handful of tiles, not the screen.
TEST(MemoryBitmap, TheSnapshotIsReadOnlyWhereTheGameLooks) {
  class Screen final : public HeadlessScreen {
   public:
    using HeadlessScreen::HeadlessScreen;
    std::unique_ptr<ScreenPicture> capture() override {
      auto counting = std::make_unique<CountingPicture>();
      picture = counting.get();
      return counting;
    }
    CountingPicture* picture = nullptr;
  };
  auto owned = std::make_unique<Screen>(1920, 1080, kSky);
  Screen& screen = *owned;
  HeadlessGame g(std::move(owned));
  TForm1& form = g.start();
  ParkGoal();
  ASSERT_NE(screen.picture, nullptr);
  g.tick(40);
  constexpr long kTilePixels = MemoryBitmap::kTile * MemoryBitmap::kTile;
  EXPECT_LE(screen.picture->pixelsRead, 8 * kTilePixels) << "of " << 1920L * 1080 << " pixels";
  EXPECT_EQ(WorldPixel(form, 1000, 1050), CountingPicture::At(1000, 1050)) << "read at its first need";
}

}  // namespace
}  // namespace deskdig::testing
