/*
 * Draws the frame floor's blinking square, either on the root window or in a full-screen
 * override-redirect 32-bit window. It works through one display connection held by the object.
 * open picks the surface and paints once. After that, paint fills the square and erase takes it
 * away: on the root by copying back the pixels saved under it at open, in the overlay by clearing
 * to its transparent background. The destructor frees what open made.
 */
#include "floor_blink.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstdio>

namespace deskdig::bench {

bool FloorBlink::open(Surface surface) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "frame_floor: cannot open the display\n");
    return false;
  }
  display_ = display;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  if (surface == Surface::Overlay) {
    // openOverlay reads display_, so it must already be set above.
    if (!openOverlay()) return false;
  } else {
    drawable_ = root;
    XGCValues values{};
    // IncludeInferiors stops child windows from clipping drawing and copying on the root. The copy
    // below therefore saves what is actually shown there.
    values.subwindow_mode = IncludeInferiors;
    // This keeps XCopyArea from generating GraphicsExpose or NoExpose events.
    values.graphics_exposures = False;
    values.foreground = WhitePixel(display, screen);
    gc_ = XCreateGC(display, root, GCSubwindowMode | GCGraphicsExposures | GCForeground, &values);
    // The game restores from its snapshot; this floor keeps only the square's part of it.
    under_ = XCreatePixmap(display, root, kBlinkSize, kBlinkSize, static_cast<unsigned>(DefaultDepth(display, screen)));
    XCopyArea(display, root, under_, static_cast<GC>(gc_), kBlinkX, kBlinkY, kBlinkSize, kBlinkSize, 0, 0);
  }
  paint();
  // Waits until the server has done the first paint before reporting success.
  XSync(display, False);
  return true;
}

bool FloorBlink::openOverlay() {
  auto* display = static_cast<Display*>(display_);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  XVisualInfo argb{};
  int shapeEvent = 0, shapeError = 0;
  // Both a 32-bit TrueColor visual and the SHAPE extension are required. Without either, the
  // overlay is not made.
  if (!XMatchVisualInfo(display, screen, 32, TrueColor, &argb) ||
      !XShapeQueryExtension(display, &shapeEvent, &shapeError)) {
    std::fprintf(stderr, "frame_floor: the X server offers no 32-bit visual or no SHAPE\n");
    return false;
  }
  colormap_ = XCreateColormap(display, root, argb.visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0;  // transparent, which is also what erasing clears to
  attributes.border_pixel = 0;
  attributes.colormap = colormap_;
  const Window window =
      XCreateWindow(display, root, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                    static_cast<unsigned>(DisplayHeight(display, screen)), 0, 32, InputOutput, argb.visual,
                    CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap, &attributes);
  // Zero rectangles give an empty input shape, so pointer input passes through the window.
  XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  // Named apart from the game's window, so the benchmark never takes one for the other.
  XClassHint hint{const_cast<char*>("frame-floor-overlay"), const_cast<char*>("FrameFloor")};
  XSetClassHint(display, window, &hint);
  XMapRaised(display, window);
  drawable_ = window;
  XGCValues values{};
  values.graphics_exposures = False;
  values.foreground = 0xffffffff;  // opaque white in the window's ARGB
  gc_ = XCreateGC(display, window, GCGraphicsExposures | GCForeground, &values);
  return true;
}

FloorBlink::~FloorBlink() {
  if (display_ == nullptr) return;
  auto* display = static_cast<Display*>(display_);
  if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
  if (under_ != 0) XFreePixmap(display, under_);
  // Only the overlay path sets colormap_. A nonzero value therefore means drawable_ is this
  // floor's own window, not the root.
  if (colormap_ != 0) {
    XDestroyWindow(display, drawable_);
    XFreeColormap(display, colormap_);
  }
  XCloseDisplay(display);
}

void FloorBlink::erase() {
  auto* display = static_cast<Display*>(display_);
  // under_ is nonzero only on the root path, where there is no background to clear to.
  if (under_ != 0) {
    XCopyArea(display, under_, drawable_, static_cast<GC>(gc_), 0, 0, kBlinkSize, kBlinkSize, kBlinkX, kBlinkY);
  } else {
    XClearArea(display, drawable_, kBlinkX, kBlinkY, kBlinkSize, kBlinkSize, False);
  }
  // Sends the request without waiting for the server.
  XFlush(display);
}

void FloorBlink::paint() {
  auto* display = static_cast<Display*>(display_);
  auto gc = static_cast<GC>(gc_);
  // The two rectangles overlap everywhere except the four corner pixels. That leaves kBlinkSize² -
  // 4 white pixels, for example 96 for a size of 10.
  XFillRectangle(display, drawable_, gc, kBlinkX + 1, kBlinkY, kBlinkSize - 2, kBlinkSize);
  XFillRectangle(display, drawable_, gc, kBlinkX, kBlinkY + 1, kBlinkSize, kBlinkSize - 2);
  XFlush(display);
}

}  // namespace deskdig::bench
