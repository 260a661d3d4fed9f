// The snapshot the real game takes of a real X desktop, in every pixel format and
// on every read path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_painter.h"
#include "test_desktop.h"
#include "world/world_surfaces.h"
#include "x11_game.h"
#include "xvfb_server.h"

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
  XvfbServer server(options);
  DesktopPainter painter(server.display());
  PaintTestDesktop(painter);
  const std::vector<Pixel> shown = painter.readScreen();
  // The independent read agrees with what was painted, so it can judge the game's.
  for (int y = 0; y < kDesktopHeight; ++y) {
    for (int x = 0; x < kDesktopWidth; ++x) {
      ASSERT_EQ(shown[y * kDesktopWidth + x], DesktopColourAt(x, y)) << x << "," << y;
    }
  }

  X11Screen screen({.displayName = server.display().c_str(), .useShm = c.useShm, .lazyReads = c.lazy});
  EXPECT_EQ(screen.readsThroughShm(), c.useShm && c.serverOffersShm);
  X11Game session(screen);
  TForm1& form = session.start();

  for (int y = 0; y < kDesktopHeight; ++y) {
    for (int x = 0; x < kDesktopWidth; ++x) {
      ASSERT_EQ(WorldPixel(form, x, y), shown[y * kDesktopWidth + x]) << x << "," << y;
    }
  }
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
    XvfbServer server(DesktopServer(depth));
    DesktopPainter painter(server.display());
    PaintTestDesktop(painter);
    X11Screen shared({.displayName = server.display().c_str(), .useShm = true});
    X11Screen plain({.displayName = server.display().c_str(), .useShm = false});
    ASSERT_TRUE(shared.readsThroughShm());
    ASSERT_FALSE(plain.readsThroughShm());
    auto a = shared.createSurface(kDesktopWidth, kDesktopHeight);
    auto b = plain.createSurface(kDesktopWidth, kDesktopHeight);
    shared.copy(*a, 0, 0, kDesktopWidth, kDesktopHeight, shared.screen(), 0, 0);
    plain.copy(*b, 0, 0, kDesktopWidth, kDesktopHeight, plain.screen(), 0, 0);
    int differing = 0;
    for (int y = 0; y < kDesktopHeight; ++y) {
      for (int x = 0; x < kDesktopWidth; ++x) differing += shared.pixel(*a, x, y) != plain.pixel(*b, x, y);
    }
    EXPECT_EQ(differing, 0) << "depth " << depth;
    EXPECT_EQ(shared.pixel(*a, kButtonBox.x, kButtonBox.y), kButton) << "depth " << depth;
  }
}

}  // namespace
}  // namespace deskdig::testing
