// Start-up cost of the capture on large screens, for each way of reading it back,
// and proof that every way reads the same pixels there. Prints a small table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "desktop_painter.h"
#include "game/world/world_surfaces.h"
#include "x11_game.h"
#include "xvfb_server.h"

namespace deskdig::testing {
namespace {

// Takes the elapsed steady-clock time as a double-based millisecond duration, so fractions of a
// millisecond show in the table.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// For each screen size the painter draws a known desktop and reads it once. Each of the four read
// paths then gets a fresh X11Screen and game, and every pixel the game's world reports is counted
// against that one reading.
TEST(X11Timing, LargeScreensCaptureExactlyOnEveryReadPath) {
  struct Mode {
    const char* name;
    bool shm, lazy;
  };
  const Mode modes[] = {{"MIT-SHM, tile by tile", true, true},
                        {"MIT-SHM, all at once", true, false},
                        {"XGetImage, tile by tile", false, true},
                        {"XGetImage, all at once", false, false}};
  std::printf("%-10s %-24s %10s %12s %16s\n", "screen", "read path", "connect", "game start", "read all pixels");
  // 1920x1080 is about 2.07 million pixels; 3840x2160 is four times as many, about 8.29 million.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    XvfbServer server({.width = w, .height = h});
    DesktopPainter painter(server.display());
    // A ground band along the bottom 200 rows, a shadow box and a window with a button, so the
    // compared pixels are not one flat colour.
    painter.setWallpaper(kSky, {{{0, h - 200, w, 200}, kGround}, {{w / 3, h / 4, w / 5, 77}, kShadow}});
    painter.mapWindow({w / 2, h / 3, w / 4, h / 4}, kWindow, {5, 5, 100, 30}, kButton);
    const std::vector<Pixel> shown = painter.readScreen();
    for (const Mode& mode : modes) {
      auto start = std::chrono::steady_clock::now();
      X11Screen screen({.displayName = server.display().c_str(), .useShm = mode.shm, .lazyReads = mode.lazy});
      const double connect = MillisecondsSince(start);
      X11Game session(screen);
      start = std::chrono::steady_clock::now();
      TForm1& form = session.start();
      // Syncing before the clock stops makes the start time include the server finishing what
      // start-up sent.
      session.sync();
      const double gameStart = MillisecondsSince(start);
      start = std::chrono::steady_clock::now();
      long differing = 0;
      for (int y = 0; y < h; ++y) {
        // The mismatch adds 0 or 1; pixels are stored row by row, so (x, y) sits at y * w + x.
        for (int x = 0; x < w; ++x) differing += WorldPixel(form, x, y) != shown[static_cast<std::size_t>(y) * w + x];
      }
      const double readAll = MillisecondsSince(start);
      EXPECT_EQ(differing, 0) << w << "x" << h << ", " << mode.name;
      std::printf("%4dx%-5d %-24s %7.1f ms %9.1f ms %13.1f ms\n", w, h, mode.name, connect, gameStart, readAll);
    }
  }
}

}  // namespace
}  // namespace deskdig::testing
