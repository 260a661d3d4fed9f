/*
 * A separate X client that paints the test desktop and reads the screen back as Pictures of
 * 0x00bbggrr values. Colours go to the server through pixelOf, which rejects any colour the visual
 * would change. They come back through PixelFromMasks, which widens each channel the way the
 * server does, so a painted colour reads back unchanged. The painter owns one GC and the current
 * wallpaper pixmap; its windows and pixmaps belong to its connection. The drawing methods end in
 * XSync, so later reads see their results.
 */
#include "desktop_painter.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>
#include <stdexcept>

namespace deskdig::testing {
namespace {

// 8-bit value of an n-bit channel: its bit pattern written out again and again,
// most significant bit first, until eight bits are there.
std::uint32_t RepeatTo8Bits(std::uint32_t value, int bits) {
  std::uint32_t out = 0;
  // Each output bit takes the next input bit, wrapping around: a 5-bit 0b10101 gives 10101101, and
  // a 6-bit 0b100001 gives 10000110.
  for (int i = 0; i < 8; ++i) out = out << 1 | ((value >> (bits - 1 - i % bits)) & 1u);
  return out;
}

std::uint32_t Channel8(unsigned long raw, unsigned long mask) {
  // The mask's lowest set bit gives the shift, and its set-bit count gives the width: mask 0xF800
  // has shift 11 and 5 bits.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const auto value = static_cast<std::uint32_t>((raw & mask) >> shift);
  // Wider channels keep their top eight bits; narrower ones are repeated up to eight.
  return bits >= 8 ? value >> (bits - 8) : RepeatTo8Bits(value, bits);
}

}  // namespace

Pixel PixelFromMasks(unsigned long raw, unsigned long redMask, unsigned long greenMask, unsigned long blueMask) {
  return Channel8(raw, redMask) | Channel8(raw, greenMask) << 8 | Channel8(raw, blueMask) << 16;
}

Picture ReadPixels(Display* display, Drawable window, const Box& box) {
  XImage* image = XGetImage(display, window, box.x, box.y, static_cast<unsigned>(box.w), static_cast<unsigned>(box.h),
                            AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the screen");
  const Visual& visual = *DefaultVisual(display, DefaultScreen(display));
  Picture pixels = PictureOf(box.w, box.h, [&](int x, int y) { return ToPixel(XGetPixel(image, x, y), visual); });
  XDestroyImage(image);
  return pixels;
}

Window CreateUnmanagedWindow(Display* display, const Box& where, unsigned long background, long events) {
  XSetWindowAttributes attributes{};
  // override_redirect keeps window managers from framing or moving the window; CopyFromParent
  // takes the depth and visual from the root.
  attributes.override_redirect = True;
  attributes.background_pixel = background;
  attributes.event_mask = events;
  return XCreateWindow(display, DefaultRootWindow(display), where.x, where.y, static_cast<unsigned>(where.w),
                       static_cast<unsigned>(where.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                       CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
}

DesktopPainter::DesktopPainter(const std::string& display)
    : connection_(display, "the painter"), display_(connection_.get()) {
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  gc_ = XCreateGC(display_, root_, 0, nullptr);
}

DesktopPainter::~DesktopPainter() { XFreeGC(display_, gc_); }

int DesktopPainter::width() const { return DisplayWidth(display_, screen_); }
int DesktopPainter::height() const { return DisplayHeight(display_, screen_); }

unsigned long DesktopPainter::pixelOf(Pixel colour) {
  XColor c{};
  // Scaling by 257 spreads 8 bits over Xlib's 16: 0x42 becomes 0x4242, and 0xFF becomes 0xFFFF.
  c.red = static_cast<unsigned short>((colour & 0xff) * 257);
  c.green = static_cast<unsigned short>((colour >> 8 & 0xff) * 257);
  c.blue = static_cast<unsigned short>((colour >> 16 & 0xff) * 257);
  const XColor wanted = c;
  if (!XAllocColor(display_, DefaultColormap(display_, screen_), &c)) throw std::runtime_error("XAllocColor failed");
  // Only the top byte of each channel has to match. XAllocColor may hand back the nearest colour
  // the visual has, and a test colour that would read back differently fails here instead of in a
  // later comparison.
  if ((c.red ^ wanted.red) >> 8 || (c.green ^ wanted.green) >> 8 || (c.blue ^ wanted.blue) >> 8) {
    throw std::runtime_error("the server cannot show the test colour " + std::to_string(colour) + " exactly");
  }
  return c.pixel;
}

void DesktopPainter::setWallpaper(Pixel fill, const std::vector<std::pair<Box, Pixel>>& boxes) {
  const Pixmap wallpaper = XCreatePixmap(display_, root_, static_cast<unsigned>(width()),
                                         static_cast<unsigned>(height()),
                                         static_cast<unsigned>(DefaultDepth(display_, screen_)));
  XSetForeground(display_, gc_, pixelOf(fill));
  XFillRectangle(display_, wallpaper, gc_, 0, 0, static_cast<unsigned>(width()), static_cast<unsigned>(height()));
  for (const auto& [box, colour] : boxes) {
    XSetForeground(display_, gc_, pixelOf(colour));
    XFillRectangle(display_, wallpaper, gc_, box.x, box.y, static_cast<unsigned>(box.w), static_cast<unsigned>(box.h));
  }
  // The pixmap becomes the root's background and is kept by the server, so the root shows it again
  // wherever windows go away.
  XSetWindowBackgroundPixmap(display_, root_, wallpaper);
  XClearWindow(display_, root_);
  // Compositors paint the desktop from the pixmap this property names, not from
  // the root's background; it lives as long as this painter's connection.
  XChangeProperty(display_, root_, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&wallpaper), 1);
  // The previous wallpaper is freed only once the root and the property point at the new one.
  if (wallpaper_ != 0) XFreePixmap(display_, wallpaper_);
  wallpaper_ = wallpaper;
  XSync(display_, False);
}

void DesktopPainter::fillRoot(const Box& box, Pixel colour) {
  XSetForeground(display_, gc_, pixelOf(colour));
  XFillRectangle(display_, root_, gc_, box.x, box.y, static_cast<unsigned>(box.w), static_cast<unsigned>(box.h));
  XSync(display_, False);
}

Window DesktopPainter::mapWindow(const Box& where, Pixel background, const Box& inner, Pixel innerColour) {
  // Placed where asked, with or without a window manager.
  const Window window = CreateUnmanagedWindow(display_, where, pixelOf(background));
  XMapWindow(display_, window);
  // Requests run in order: the window is viewable when this fill arrives.
  XSetForeground(display_, gc_, pixelOf(innerColour));
  XFillRectangle(display_, window, gc_, inner.x, inner.y, static_cast<unsigned>(inner.w),
                 static_cast<unsigned>(inner.h));
  XSync(display_, False);
  return window;
}

std::vector<Window> DesktopPainter::windowsOfClass(const std::string& instance) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  // XQueryTree lists the root's children bottom to top, so found keeps their stacking order; a
  // failed query gives an empty list.
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XClassHint hint{};
    // Windows without WM_CLASS are skipped; only the instance name is compared, and both strings
    // Xlib returns are freed.
    if (!XGetClassHint(display_, children[i], &hint)) continue;
    if (hint.res_name != nullptr && instance == hint.res_name) found.push_back(children[i]);
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
  }
  if (children != nullptr) XFree(children);
  return found;
}

void DesktopPainter::destroyWindow(Window window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

Window DesktopPainter::unmappedWindow() {
  const Window window = XCreateSimpleWindow(display_, root_, 0, 0, 16, 16, 0, 0, 0);
  XSync(display_, False);
  return window;
}

Picture DesktopPainter::readScreen() {
  // Flushes this connection's own drawing before reading, so the picture includes it.
  XSync(display_, False);
  return ReadPixels(display_, root_, {0, 0, width(), height()});
}

}  // namespace deskdig::testing
