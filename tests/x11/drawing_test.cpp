// What the game draws on a real X screen, and the client-side copies of the
// off-screen bitmaps staying equal to the server's pixmaps.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "pictures.h"
#include "test_desktop.h"
#include "world/world_surfaces.h"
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

// Random copies (overlapping ones within a bitmap among them), fills, captures of
// a changing screen and reads, in any order: every read of a bitmap's client-side
// copy must give what its pixmap on the server holds.
class X11BitmapCopies : public X11Drawing, public ::testing::WithParamInterface<bool> {};

TEST_P(X11BitmapCopies, ClientCopiesStayEqualToTheServersPixmaps) {
  X11Screen screen({.displayName = server.display().c_str(), .lazyReads = GetParam()});
  const int W = kDesktopWidth, H = kDesktopHeight;
  std::unique_ptr<Surface> world = screen.createSurface(W, H);
  std::unique_ptr<Surface> sheet = screen.createSurface(100, 70);
  screen.fillWhite(*world, 0, 0, W, H);
  screen.fillWhite(*sheet, 0, 0, 100, 70);
  Surface* bitmaps[] = {world.get(), sheet.get()};
  const Pixel paints[] = {kGround, kShadow, kButton, kBlack};

  std::mt19937 random(20240611);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // A random rectangle of at most `most` pixels a side wholly inside `s`.
  const auto rect = [&](const Surface& s, int most, int& x, int& y, int& w, int& h) {
    w = 1 + pick(std::min(most, s.width()));
    h = 1 + pick(std::min(most, s.height()));
    x = pick(s.width() - w + 1);
    y = pick(s.height() - h + 1);
  };
  for (int step = 0; step < 400; ++step) {
    Surface& to = *bitmaps[pick(2)];
    int x, y, w, h;
    rect(to, 90, x, y, w, h);
    switch (pick(7)) {
      case 0: {  // capture part of the screen, which other clients keep changing
        painter.fillRoot({pick(W - 20), pick(H - 20), 20, 20}, paints[pick(4)]);
        const int sx = pick(W - w + 1), sy = pick(H - h + 1);
        screen.copy(to, x, y, w, h, screen.screen(), sx, sy);
        break;
      }
      case 1:
      case 2: {  // within one bitmap, often overlapping itself
        const int dx = pick(41) - 20, dy = pick(41) - 20;
        const int sx = std::clamp(x + dx, 0, to.width() - w), sy = std::clamp(y + dy, 0, to.height() - h);
        screen.copy(to, x, y, w, h, to, sx, sy);
        break;
      }
      case 3: {  // between the two bitmaps
        Surface& from = to.width() == W ? *sheet : *world;
        w = std::min(w, from.width()), h = std::min(h, from.height());
        screen.copy(to, x, y, w, h, from, pick(from.width() - w + 1), pick(from.height() - h + 1));
        break;
      }
      case 4:
        screen.fillWhite(to, x, y, w, h);
        break;
      case 5: {  // drawing on the screen that later captures see
        const Picture part = PartOf(BitmapPicture(screen, to), to.width(), {x, y, w, h});
        screen.putScreen({pick(W - w + 1), pick(H - h + 1), w, h}, part.data());
        break;
      }
      default:  // reads make tiles known at random moments
        for (int i = 0; i < 5; ++i) screen.pixel(to, pick(to.width()), pick(to.height()));
    }
    if (step % 100 == 99 || step == 399) {
      // Each bitmap's client copy against its pixmap, read afresh from the server.
      for (Surface* bitmap : bitmaps) {
        const Picture client = BitmapPicture(screen, *bitmap);
        screen.forgetClientCopyForTests(*bitmap);
        ASSERT_TRUE(SamePicture(client, BitmapPicture(screen, *bitmap), bitmap->width()))
            << "bitmap " << bitmap->width() << "x" << bitmap->height() << ", step " << step;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReadPaths, X11BitmapCopies, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "TileByTile" : "AllAtOnce"; });

}  // namespace
}  // namespace deskdig::testing
