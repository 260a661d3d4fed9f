// The screen read once at the start is what the user sees: the wallpaper the
// test painted, pixel for pixel, whichever way the output is turned, and what
// grim, reading the same output, gets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "headless_sway.h"
#include "pictures.h"
#include "platform/wayland/wayland_screen.h"
#include "port/screen_backend.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

struct Output {
  const char* name;
  int width, height;  // the mode
  const char* transform;
  friend void PrintTo(const Output& value, std::ostream* out) { *out << value.name; }
};

class ScreenReadTest : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    if (const std::string missing = HeadlessSway::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

// Odd sizes, so that no row or column maps onto itself when turned.
INSTANTIATE_TEST_SUITE_P(Outputs, ScreenReadTest,
                         ::testing::Values(Output{"Upright", 203, 151, "normal"}, Output{"QuarterTurn", 203, 151, "90"},
                                           Output{"HalfTurn", 203, 151, "180"},
                                           Output{"ThreeQuarterTurn", 203, 151, "270"},
                                           Output{"MirroredQuarterTurn", 203, 151, "flipped-90"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(ScreenReadTest, TheCaptureIsTheWallpaperPixelForPixel) {
  const Output& output = GetParam();
  const bool turned = TurnsAQuarter(output.transform);
  const int width = turned ? output.height : output.width, height = turned ? output.width : output.height;
  const Picture wallpaper = Wallpaper(width, height);
  HeadlessSway sway({.width = output.width, .height = output.height, .transform = output.transform,
                     .wallpaper = wallpaper});
  ASSERT_TRUE(SamePicture(sway.readScreen(), wallpaper, width)) << "grim does not see the wallpaper";

  WaylandScreen screen({.displayName = sway.socket().c_str()});
  Surface& shown = screen.screen();
  ASSERT_EQ(shown.width(), width);
  ASSERT_EQ(shown.height(), height);
  // Through the back end's own interface: the capture is a copy of the screen.
  std::unique_ptr<Surface> snapshot = screen.createSurface(width, height);
  screen.copy(*snapshot, 0, 0, width, height, shown, 0, 0);
  const Picture captured = PictureOf(width, height, [&](int x, int y) { return screen.pixel(*snapshot, x, y); });
  EXPECT_TRUE(SamePicture(captured, wallpaper, width));
  // The picture moved into the snapshot rather than being copied: held once.
  EXPECT_FALSE(static_cast<PixelSurface&>(shown).holdsPixels());
  // The screen still reads as it showed, from the snapshot, part by part too.
  std::unique_ptr<Surface> part = screen.createSurface(width - 20, height - 20);
  screen.copy(*part, 0, 0, width - 20, height - 20, shown, 10, 10);
  EXPECT_TRUE(SamePicture(PictureOf(width - 20, height - 20, [&](int x, int y) { return screen.pixel(*part, x, y); }),
                          PartOf(wallpaper, width, {10, 10, width - 20, height - 20}), width - 20));
}

}  // namespace
}  // namespace deskdig::testing
