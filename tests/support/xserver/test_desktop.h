// The small desktop most X11 and compositor tests start from: sky with a ground
// band and a few boxes as wallpaper, one box painted straight onto the root, and
// a mapped window with a button in it. 203 x 151, so the screen ends inside a
// tile both ways.
#pragma once

#include "desktop_painter.h"
#include "xvfb_server.h"

namespace deskdig::testing {

inline constexpr int kDesktopWidth = 203;
inline constexpr int kDesktopHeight = 151;
inline constexpr Box kGroundBand{0, 120, kDesktopWidth, 31};
inline constexpr Box kShadowBox{150, 10, 40, 30};
inline constexpr Box kLine{10, 100, 180, 1};
inline constexpr Box kRootBox{160, 60, 20, 20};  // painted on the root, not in the wallpaper
inline constexpr Box kWindowBox{30, 20, 90, 70};
inline constexpr Box kButtonInWindow{10, 10, 30, 20};
inline constexpr Box kButtonBox{kWindowBox.x + 10, kWindowBox.y + 10, 30, 20};

// What the game draws across the desktop after its start in the drawing tests:
// a window opened since, a white fill across the first window's edge and its
// button, and an area restored from the world over both.
inline constexpr Box kLateWindowBox{20, 30, 120, 80};
inline constexpr Box kFillAcrossWindowEdge{kWindowBox.x - 5, kButtonBox.y + 4, 30, 12};
inline constexpr Box kRestoredBox{25, 35, 160, 40};

inline XvfbOptions DesktopServer(int depth = 24) {
  return {.width = kDesktopWidth, .height = kDesktopHeight, .depth = depth};
}

// What the window and the wallpaper show at a point, as the test painted them:
// the desktop without the box painted straight onto the root.
inline Pixel WindowAndWallpaperColourAt(int x, int y) {
  if (kButtonBox.contains(x, y)) return kButton;
  if (kWindowBox.contains(x, y)) return kWindow;
  if (kLine.contains(x, y)) return kBlack;
  if (kShadowBox.contains(x, y)) return kShadow;
  if (kGroundBand.contains(x, y)) return kGround;
  return kSky;
}

// What the desktop shows at a point, as the test painted it.
inline Pixel DesktopColourAt(int x, int y) {
  return kRootBox.contains(x, y) ? kWhite : WindowAndWallpaperColourAt(x, y);
}

inline void PaintTestWallpaper(DesktopPainter& painter) {
  painter.setWallpaper(kSky, {{kGroundBand, kGround}, {kShadowBox, kShadow}, {kLine, kBlack}});
}

inline void PaintTestDesktop(DesktopPainter& painter) {
  PaintTestWallpaper(painter);
  painter.fillRoot(kRootBox, kWhite);
  painter.mapWindow(kWindowBox, kWindow, kButtonInWindow, kButton);
}

// An Xvfb showing the test desktop, and the painter that painted it: its
// window and wallpaper live as long as the painter's connection.
struct TestDesktopServer {
  explicit TestDesktopServer(const XvfbOptions& options = DesktopServer()) : server(options), painter(server.display()) {
    PaintTestDesktop(painter);
  }

  XvfbServer server;
  DesktopPainter painter;
};

}  // namespace deskdig::testing
