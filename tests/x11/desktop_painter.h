// A second client on the test's X server that paints the desktop before the game
// starts and reads the screen back afterwards, independently of the back end.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig::testing {

// Colours every tested depth shows exactly (at 16 bits each channel is a 5- or
// 6-bit value repeated to 8 bits), as 0x00bbggrr.
inline constexpr Pixel kSky = 0x00FF8242u;
inline constexpr Pixel kGround = 0x00214184u;
inline constexpr Pixel kWindow = 0x0042C3FFu;
inline constexpr Pixel kButton = 0x0084FF21u;
inline constexpr Pixel kShadow = 0x00424100u;
inline constexpr Pixel kWhite = 0x00FFFFFFu;
inline constexpr Pixel kBlack = 0x00000000u;

struct Box {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// A pixel as the server holds it (an XGetImage value in `visual`'s format) as
// 0x00bbggrr, each channel widened to eight bits the way the server shows it.
Pixel ToPixel(unsigned long raw, const Visual& visual);

class DesktopPainter {
 public:
  explicit DesktopPainter(const std::string& display);
  ~DesktopPainter();
  DesktopPainter(const DesktopPainter&) = delete;
  DesktopPainter& operator=(const DesktopPainter&) = delete;

  Display* display() const { return display_; }
  int width() const;
  int height() const;

  // The desktop's wallpaper: `fill` with boxes on it. Kept by the server as the
  // root's background, so it survives windows coming and going, and named in
  // _XROOTPMAP_ID, where compositors look for it.
  void setWallpaper(Pixel fill, const std::vector<std::pair<Box, Pixel>>& boxes);
  // Paints straight onto the root (over the wallpaper, under windows).
  void fillRoot(const Box& box, Pixel colour);
  // A mapped, unmanaged window with a background colour and a box painted inside
  // (in window coordinates).
  Window mapWindow(const Box& where, Pixel background, const Box& inner, Pixel innerColour);
  // A window that is never mapped: reading it fails with BadMatch.
  Window unmappedWindow();

  // What the screen shows now, row by row, read with XGetImage after an XSync.
  std::vector<Pixel> readScreen();
  Pixel screenPixel(int x, int y) { return readScreen()[static_cast<std::size_t>(y) * width() + x]; }

  // The server's pixel value for an exactly shown colour.
  unsigned long pixelOf(Pixel colour);

 private:
  Display* display_;
  int screen_;
  Window root_;
  GC gc_;
  Pixmap wallpaper_ = 0;
};

}  // namespace deskdig::testing
