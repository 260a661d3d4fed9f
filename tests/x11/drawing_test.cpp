// What the game draws on a real X screen, and the pictures it captures of it
// staying as they were captured while the screen changes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "pictures.h"
#include "test_desktop.h"
#include "game/world/world_surfaces.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

class X11Drawing : public ::testing::Test {
 protected:
  TestDesktopServer desktop;
  XvfbServer& server = desktop.server;
  DesktopPainter& painter = desktop.painter;
};

TEST_F(X11Drawing, WhiteFillShowsOverAMappedWindow) {
  X11Screen screen({.displayName = server.display().c_str()});
  X11Game session(screen);
  session.start();
  const Picture before = painter.readScreen();
  // Across the window's edge and its button: drawn over both, and over the root.
  const Box fill = kFillAcrossWindowEdge;
  PaintWhite(fill);
  FlushScreen();
  session.sync();
  Picture expected = before;
  FillRect(expected, kDesktopWidth, fill.x, fill.y, fill.w, fill.h, kWhite);
  ASSERT_TRUE(SamePicture(painter.readScreen(), expected, kDesktopWidth));
}

TEST_F(X11Drawing, RestoreFromWorldPaintsTheLaunchPictureBack) {
  X11Screen screen({.displayName = server.display().c_str()});
  X11Game session(screen);
  TForm1& form = session.start();
  const Picture launch = painter.readScreen();
  // After the start a new window opens over the old one and the root is painted.
  const Box newWindow = kLateWindowBox;
  painter.mapWindow(newWindow, kShadow, {0, 0, 10, 10}, kGround);
  painter.fillRoot({150, 0, 53, 151}, kGround);
  const Box restored = kRestoredBox;
  RestoreFromWorld(form, restored.x, restored.y, restored.w, restored.h);
  FlushScreen();
  session.sync();
  // The restored area shows the launch picture, the rest of the new window its
  // own colours; the rest of the root is not looked at.
  ASSERT_TRUE(MatchesPicture(painter.readScreen(), kDesktopWidth, [&](int x, int y) -> std::optional<Pixel> {
    if (restored.contains(x, y)) return launch[static_cast<std::size_t>(y) * kDesktopWidth + x];
    if (newWindow.contains(x, y)) return newWindow.x + 10 > x && newWindow.y + 10 > y ? kGround : kShadow;
    return std::nullopt;
  }));
}

// Random drawings by the game (put, restores among them) and by another client,
// and captures, in any order: every picture, read in random rectangles at
// random moments, gives what the screen showed when it was captured, and the
// screen shows what was put on it.
class X11ScreenPictures : public X11Drawing, public ::testing::WithParamInterface<bool> {};

TEST_P(X11ScreenPictures, PicturesStayAsCapturedAndPutsShowExactly) {
  X11Screen screen({.displayName = server.display().c_str(), .lazyReads = GetParam(),
                    .drawing = ScreenDrawingChoice::Root});
  const int W = kDesktopWidth, H = kDesktopHeight;
  const Pixel paints[] = {kGround, kShadow, kButton, kBlack, kWhite, kSky | kRestored, kWindow | kRestored};
  struct Captured {
    std::unique_ptr<ScreenPicture> picture;
    Picture shown;  // the screen at the capture, read by another client
  };
  std::vector<Captured> pictures;
  Picture expected = painter.readScreen();

  std::mt19937 random(20240611);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // A random box of at most `most` pixels a side wholly inside the screen.
  const auto box = [&](int most) {
    const int w = 1 + pick(most), h = 1 + pick(most);
    return Box{pick(W - w + 1), pick(H - h + 1), w, h};
  };
  for (int step = 0; step < 300; ++step) {
    switch (pick(4)) {
      case 0: {  // the game puts pixels: colours, and restores, which on the root paint their colour
        const Box b = box(60);
        std::vector<Pixel> pixels(static_cast<std::size_t>(b.w) * b.h);
        for (Pixel& p : pixels) p = paints[pick(7)];
        screen.put({b.x, b.y, b.w, b.h}, pixels.data());
        screen.endBatch();
        for (int y = 0; y < b.h; ++y) {
          for (int x = 0; x < b.w; ++x) {
            expected[static_cast<std::size_t>(b.y + y) * W + b.x + x] = pixels[static_cast<std::size_t>(y * b.w + x)] & ~kRestored;
          }
        }
        break;
      }
      case 1: {  // another client paints the root, beneath the window
        const Box b = box(40);
        const Pixel colour = paints[pick(4)];
        painter.fillRoot(b, colour);
        for (int y = b.y; y < b.y + b.h; ++y) {
          for (int x = b.x; x < b.x + b.w; ++x) {
            if (!kWindowBox.contains(x, y)) expected[static_cast<std::size_t>(y) * W + x] = colour;
          }
        }
        break;
      }
      case 2:
        if (pictures.size() < 6) {
          XSync(static_cast<Display*>(screen.display()), False);
          const Picture shown = painter.readScreen();
          ASSERT_TRUE(SamePicture(shown, expected, W)) << "step " << step << ": the screen shows what was put";
          pictures.push_back({screen.capture(), shown});
        }
        break;
      default:  // a read of a random picture, at a random place
        if (!pictures.empty()) {
          Captured& c = pictures[static_cast<std::size_t>(pick(static_cast<int>(pictures.size())))];
          const Box b = box(70);
          ASSERT_TRUE(SamePicture(ReadPicture(*c.picture, b), PartOf(c.shown, W, b), b.w)) << "step " << step;
        }
    }
  }
  for (const Captured& c : pictures) {
    EXPECT_TRUE(SamePicture(ReadPicture(*c.picture, {0, 0, W, H}), c.shown, W)) << "a whole picture at the end";
  }
}

INSTANTIATE_TEST_SUITE_P(ReadPaths, X11ScreenPictures, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "TileByTile" : "AllAtOnce"; });

}  // namespace
}  // namespace deskdig::testing
