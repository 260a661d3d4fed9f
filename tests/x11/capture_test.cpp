// The snapshot the real game takes of a real X desktop, in every pixel format and
// on every read path.
#include <gtest/gtest.h>

#include <string>

#include "pictures.h"
#include "test_desktop.h"
#include "world/world_surfaces.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

struct CaptureCase {
  const char* name;
  int depth;
  bool serverOffersShm;
  bool useShm;
  bool lazy;
};

class X11Capture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(X11Capture, SnapshotEqualsTheDesktopTheServerShows) {
  const CaptureCase& c = GetParam();
  XvfbOptions options = DesktopServer(c.depth);
  if (!c.serverOffersShm) options.extraArguments = {"-extension", "MIT-SHM"};
  TestDesktopServer desktop(options);
  const Picture shown = desktop.painter.readScreen();
  // The independent read agrees with what was painted, so it can judge the game's.
  ASSERT_TRUE(SamePicture(shown, PictureOf(kDesktopWidth, kDesktopHeight, DesktopColourAt), kDesktopWidth));

  X11Screen screen({.displayName = desktop.server.display().c_str(), .useShm = c.useShm, .lazyReads = c.lazy});
  EXPECT_EQ(screen.readsThroughShm(), c.useShm && c.serverOffersShm);
  X11Game session(screen);
  TForm1& form = session.start();

  ASSERT_TRUE(SamePicture(WorldPicture(form), shown, kDesktopWidth));
  EXPECT_EQ(game.backgroundColor, kSky);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kDesktopWidth, 0}, {0, kDesktopHeight}}) {
    EXPECT_EQ(WorldPixel(form, x, y), CLR_INVALID) << x << "," << y;
  }
  // The screen itself reads the same (one pixel straight from the server).
  EXPECT_EQ(GetPixel(GetDC(nullptr), kButtonBox.x, kButtonBox.y), kButton);
  EXPECT_EQ(GetPixel(GetDC(nullptr), 0, 0), kSky);
}

INSTANTIATE_TEST_SUITE_P(Formats, X11Capture,
                         ::testing::Values(CaptureCase{"Depth24Shm", 24, true, true, true},
                                           CaptureCase{"Depth24ShmReadAtOnce", 24, true, true, false},
                                           CaptureCase{"Depth24GetImage", 24, true, false, true},
                                           CaptureCase{"Depth24ServerWithoutShm", 24, false, true, true},
                                           CaptureCase{"Depth16Shm", 16, true, true, true},
                                           CaptureCase{"Depth16GetImageReadAtOnce", 16, true, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Two back ends on one server, one through shared memory and one through
// XGetImage, capture the same desktop and read it pixel for pixel alike.
TEST(X11CaptureReadPaths, SharedMemoryAndGetImageReadTheSamePixels) {
  for (int depth : {24, 16}) {
    TestDesktopServer desktop(DesktopServer(depth));
    X11Screen shared({.displayName = desktop.server.display().c_str(), .useShm = true});
    X11Screen plain({.displayName = desktop.server.display().c_str(), .useShm = false});
    ASSERT_TRUE(shared.readsThroughShm());
    ASSERT_FALSE(plain.readsThroughShm());
    auto a = shared.createSurface(kDesktopWidth, kDesktopHeight);
    auto b = plain.createSurface(kDesktopWidth, kDesktopHeight);
    shared.copy(*a, 0, 0, kDesktopWidth, kDesktopHeight, shared.screen(), 0, 0);
    plain.copy(*b, 0, 0, kDesktopWidth, kDesktopHeight, plain.screen(), 0, 0);
    EXPECT_TRUE(SamePicture(BitmapPicture(shared, *a), BitmapPicture(plain, *b), kDesktopWidth)) << "depth " << depth;
    EXPECT_EQ(shared.pixel(*a, kButtonBox.x, kButtonBox.y), kButton) << "depth " << depth;
  }
}

}  // namespace
}  // namespace deskdig::testing
