// The snapshot the real game takes of a real X desktop, in every pixel format and
// on every read path, and what taking and reading it sends to the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pictures.h"
#include "test_desktop.h"
#include "game/world/world_surfaces.h"
#include "x11_game.h"
#include "x_request_log.h"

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
  // The screen itself reads as captured.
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
    const Box whole{0, 0, kDesktopWidth, kDesktopHeight};
    const Picture a = ReadPicture(*shared.capture(), whole), b = ReadPicture(*plain.capture(), whole);
    EXPECT_TRUE(SamePicture(a, b, kDesktopWidth)) << "depth " << depth;
    EXPECT_EQ(a[static_cast<std::size_t>(kButtonBox.y) * kDesktopWidth + kButtonBox.x], kButton) << "depth " << depth;
  }
}

// What the capture costs, request by request: one pixmap and one copy of the
// root into it; then, read lazily, one read of each tile of the world snapshot
// at the game's first look into it and none after; or, read at once, one read
// of the whole screen during the capture and the pixmap freed at once.
TEST(X11CaptureRequests, OneCopyThenEachTileReadOnceAtItsFirstNeed) {
  for (bool lazy : {true, false}) {
    SCOPED_TRACE(lazy ? "tile by tile" : "all at once");
    TestDesktopServer desktop;
    XRequestLog log;
    X11Screen screen({.displayName = desktop.server.display().c_str(), .lazyReads = lazy});
    Display* dpy = static_cast<Display*>(screen.display());
    log.take(dpy);  // the back end's own start: the check that the root is readable
    const Window root = DefaultRootWindow(dpy);
    const PixelRect whole{0, 0, kDesktopWidth, kDesktopHeight};

    std::unique_ptr<ScreenPicture> picture = screen.capture();
    std::vector<XRequest> requests = log.take(dpy);
    ASSERT_EQ(requests.size(), lazy ? 2u : 4u);
    const XRequest& made = requests[0];
    EXPECT_EQ(made.kind, XRequest::Kind::CreatePixmap);
    EXPECT_EQ(made.area, whole);
    EXPECT_EQ(made.depth, DefaultDepth(dpy, DefaultScreen(dpy)));
    EXPECT_EQ(requests[1].kind, XRequest::Kind::CopyArea);
    EXPECT_EQ(requests[1].source, root);
    EXPECT_EQ(requests[1].target, made.target);
    EXPECT_EQ(requests[1].from, whole);
    EXPECT_EQ(requests[1].area, whole);
    if (!lazy) {
      EXPECT_TRUE(requests[2].reads());
      EXPECT_EQ(requests[2].target, made.target);
      EXPECT_EQ(requests[2].area, whole);
      EXPECT_EQ(requests[3].kind, XRequest::Kind::FreePixmap);
      EXPECT_EQ(requests[3].target, made.target);
    }
    const XID first = made.target;
    picture.reset();
    const std::vector<XRequest> freed = log.take(dpy);
    if (lazy) {
      ASSERT_EQ(freed.size(), 1u) << "a lazy picture's pixmap is freed with it";
      EXPECT_EQ(freed[0].kind, XRequest::Kind::FreePixmap);
      EXPECT_EQ(freed[0].target, first);
    } else {
      EXPECT_TRUE(freed.empty());
    }

    X11Game session(screen);
    TForm1& form = session.start();
    requests = log.take(dpy);
    ASSERT_GE(requests.size(), 2u);
    const XID pixmap = requests[0].target;
    if (!lazy) {
      ASSERT_EQ(requests.back().kind, XRequest::Kind::FreePixmap);
      EXPECT_EQ(requests.back().target, pixmap);
      requests.pop_back();
    }
    std::vector<PixelRect> read;
    for (std::size_t i = 2; i < requests.size(); ++i) {
      EXPECT_TRUE(requests[i].reads()) << requests[i].describe();
      EXPECT_EQ(requests[i].target, pixmap) << requests[i].describe();
      read.push_back(requests[i].area);
    }
    if (lazy) {
      // Whole tiles of the snapshot (cut short at the screen's edges), none twice.
      for (std::size_t i = 0; i < read.size(); ++i) {
        const PixelRect& r = read[i];
        EXPECT_TRUE(IsWholeTile(r)) << requests[i + 2].describe();
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(read[j], r) << "a tile read twice";
      }
    } else {
      EXPECT_EQ(read, std::vector<PixelRect>{whole});
    }
    // The bottom right tile, which the start did not look into: read at the
    // first look, and never again.
    constexpr int kTile = MemoryBitmap::kTile;
    const PixelRect corner{3 * kTile, 2 * kTile, kDesktopWidth - 3 * kTile, kDesktopHeight - 2 * kTile};
    ASSERT_EQ(std::count(read.begin(), read.end(), corner), 0);
    EXPECT_EQ(WorldPixel(form, kDesktopWidth - 1, kDesktopHeight - 1), kGround);
    requests = log.take(dpy);
    if (lazy) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_TRUE(requests[0].reads());
      EXPECT_EQ(requests[0].target, pixmap);
      EXPECT_EQ(requests[0].area, corner);
    } else {
      EXPECT_TRUE(requests.empty());
    }
    EXPECT_EQ(WorldPixel(form, corner.x, corner.y), kGround);
    EXPECT_TRUE(log.take(dpy).empty()) << "the tile is the port's now";
  }
}

// The port may hold a picture longer than the back end lives: its pixmap went
// with the connection, and a read says so in one line rather than touching a
// closed display.
TEST(X11CaptureRequests, APictureOutlivingTheBackEndRefusesToRead) {
  TestDesktopServer desktop;
  auto screen = std::make_unique<X11Screen>(X11Options{.displayName = desktop.server.display().c_str()});
  std::unique_ptr<ScreenPicture> picture = screen->capture();
  screen.reset();
  Pixel pixel = 0;
  try {
    picture->read({0, 0, 1, 1}, &pixel, 1);
    ADD_FAILURE() << "a read after the back end went";
  } catch (const X11ScreenError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read the captured screen of X display " + desktop.server.display() +
                  ": the screen's connection is closed");
  }
  picture.reset();  // frees nothing on the closed connection
}

}  // namespace
}  // namespace deskdig::testing
