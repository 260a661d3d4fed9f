// A second client on the test's X server that paints the desktop before the game
// starts and reads the screen back afterwards, independently of the back end.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

#include "pixels.h"
#include "port/screen_backend.h"
#include "x_connection.h"

namespace deskdig::testing {

// Colours every tested depth shows exactly (at 16 bits each channel is a 5- or
// 6-bit value repeated to 8 bits), as 0x00bbggrr; white and black too
// (pictures.h).
inline constexpr Pixel kSky = 0x00FF8242u;
inline constexpr Pixel kGround = 0x00214184u;
inline constexpr Pixel kWindow = 0x0042C3FFu;
inline constexpr Pixel kButton = 0x0084FF21u;
inline constexpr Pixel kShadow = 0x00424100u;

// A pixel value with its channels where the masks say, as 0x00bbggrr, each
// channel widened to eight bits the way the server shows it.
Pixel PixelFromMasks(unsigned long raw, unsigned long redMask, unsigned long greenMask, unsigned long blueMask);
// A pixel as the server holds it (an XGetImage value in `visual`'s format).
inline Pixel ToPixel(unsigned long raw, const Visual& visual) {
  return PixelFromMasks(raw, visual.red_mask, visual.green_mask, visual.blue_mask);
}

// The pixels of `box` of a window (or the root: the screen), read in one
// XGetImage, row by row. Throws std::runtime_error when the server refuses.
Picture ReadPixels(Display* display, Drawable window, const Box& box);

// A window over `where` that no window manager frames or moves
// (override-redirect), with the server pixel value `background`; not mapped
// yet. `events`: what the creating connection hears of it.
Window CreateUnmanagedWindow(Display* display, const Box& where, unsigned long background,
                             long events = NoEventMask);

class DesktopPainter {
 public:
  explicit DesktopPainter(const std::string& display);
  ~DesktopPainter();

  Display* display() const { return connection_.get(); }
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
  // The root's children whose WM_CLASS instance name is `instance`, bottom first.
  std::vector<Window> windowsOfClass(const std::string& instance);
  // Destroys any client's window, as a window tool may.
  void destroyWindow(Window window);

  // What the screen shows now, row by row, read with XGetImage after an XSync.
  Picture readScreen();
  Pixel screenPixel(int x, int y) { return readScreen()[static_cast<std::size_t>(y) * width() + x]; }

  // The server's pixel value for an exactly shown colour.
  unsigned long pixelOf(Pixel colour);

 private:
  XConnection connection_;
  Display* display_;
  int screen_;
  Window root_;
  GC gc_;
  Pixmap wallpaper_ = 0;
};

}  // namespace deskdig::testing
