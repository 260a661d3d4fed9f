/*
 * Gives this process its own definitions, with C linkage, of nine Xlib, MIT-SHM and Render calls
 * that make, free, draw into or read a drawable. Each one finds the library's definition once,
 * notes an XRequest for the call's Display, and passes the call on. The notes go into one map of
 * per-connection lists, kept under one mutex, and are stored only while the logging flag is set.
 * XRequestLog's constructor clears the map and sets the flag, take hands over one connection's
 * list and leaves it empty, and the destructor clears the flag and then the map.
 */
#include "x_request_log.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace {

using deskdig::testing::XRequest;
using Kind = XRequest::Kind;

// Shared by every wrapped call and by XRequestLog; the mutex guards both the flag and the map,
// since a call can be noted while a test takes a list.
std::mutex guard;
bool logging = false;
std::map<Display*, std::vector<XRequest>> requests;

// With no log alive the request is dropped, so wrapped calls made outside a test cost one lock and
// go straight on to the library.
void Note(Display* display, XRequest request) {
  const std::lock_guard lock(guard);
  if (logging) requests[display].push_back(request);
}

// Xlib passes sizes as unsigned and PixelRect holds ints: w 6 and h 12 at (10,20) give {10, 20, 6,
// 12}.
deskdig::PixelRect Rect(int x, int y, unsigned w, unsigned h) {
  return {x, y, static_cast<int>(w), static_cast<int>(h)};
}

// `area` stays empty for calls without one, such as FreePixmap, and `source` stays 0, which
// describe() reads as a request that copies from nothing.
XRequest Request(Kind kind, XID target, const deskdig::PixelRect& area = {}) {
  XRequest request{};
  request.kind = kind;
  request.target = target;
  request.area = area;
  return request;
}

// Only CopyArea and RenderComposite fill `source` and `from`; `area` is where the pixels land.
XRequest Copy(Kind kind, XID source, const deskdig::PixelRect& from, XID target, const deskdig::PixelRect& area) {
  XRequest request = Request(kind, target, area);
  request.source = source;
  request.from = from;
  return request;
}

// The library's own definition of `name`, the one after this process's.
template <typename Function>
Function Real(const char* name) {
  // RTLD_NEXT skips this process's definition and finds the next one in search order, the
  // library's; looking the name up plainly would find the wrapper itself and recurse.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" Pixmap XCreatePixmap(Display* display, Drawable d, unsigned w, unsigned h, unsigned depth) {
  // The lookup is a function-local static, so it runs once per call name and later calls reuse it.
  static const auto real = Real<decltype(&XCreatePixmap)>("XCreatePixmap");
  // Noted after the real call, because the new pixmap's id exists only once the library returns
  // it; `area` holds the size, at origin 0,0.
  const Pixmap made = real(display, d, w, h, depth);
  XRequest request = Request(Kind::CreatePixmap, made, Rect(0, 0, w, h));
  request.depth = static_cast<int>(depth);
  Note(display, request);
  return made;
}

extern "C" int XFreePixmap(Display* display, Pixmap pixmap) {
  static const auto real = Real<decltype(&XFreePixmap)>("XFreePixmap");
  // Noted before the pixmap goes, as every call but XCreatePixmap is, so the list follows the
  // order of the calls.
  Note(display, Request(Kind::FreePixmap, pixmap));
  return real(display, pixmap);
}

extern "C" int XCopyArea(Display* display, Drawable from, Drawable to, GC gc, int sx, int sy, unsigned w, unsigned h,
                         int x, int y) {
  static const auto real = Real<decltype(&XCopyArea)>("XCopyArea");
  // The same w and h are used for both rectangles: `from` at (sx,sy) in the source, `area` at
  // (x,y) in the target.
  Note(display, Copy(Kind::CopyArea, from, Rect(sx, sy, w, h), to, Rect(x, y, w, h)));
  return real(display, from, to, gc, sx, sy, w, h, x, y);
}

extern "C" int XFillRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned w, unsigned h) {
  static const auto real = Real<decltype(&XFillRectangle)>("XFillRectangle");
  Note(display, Request(Kind::FillRectangle, d, Rect(x, y, w, h)));
  return real(display, d, gc, x, y, w, h);
}

extern "C" int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int sx, int sy, int x, int y, unsigned w,
                         unsigned h) {
  static const auto real = Real<decltype(&XPutImage)>("XPutImage");
  // `area` is the place on the drawable; the image offset sx,sy is not kept.
  Note(display, Request(Kind::PutImage, d, Rect(x, y, w, h)));
  return real(display, d, gc, image, sx, sy, x, y, w, h);
}

extern "C" XImage* XGetImage(Display* display, Drawable d, int x, int y, unsigned w, unsigned h, unsigned long planes,
                             int format) {
  static const auto real = Real<decltype(&XGetImage)>("XGetImage");
  Note(display, Request(Kind::GetImage, d, Rect(x, y, w, h)));
  return real(display, d, x, y, w, h, planes, format);
}

extern "C" Bool XShmGetImage(Display* display, Drawable d, XImage* image, int x, int y, unsigned long planes) {
  static const auto real = Real<decltype(&XShmGetImage)>("XShmGetImage");
  // XShmGetImage has no size of its own: it reads the image's width by height at (x,y), so the
  // rectangle is taken from `image`.
  Note(display, Request(Kind::ShmGetImage, d,
                        Rect(x, y, static_cast<unsigned>(image->width), static_cast<unsigned>(image->height))));
  return real(display, d, image, x, y, planes);
}

extern "C" void XRenderComposite(Display* display, int op, Picture source, Picture mask, Picture target, int sx,
                                 int sy, int mx, int my, int x, int y, unsigned w, unsigned h) {
  static const auto real = Real<decltype(&XRenderComposite)>("XRenderComposite");
  // The mask and its origin are not noted; only the source, the target and the two rectangles are.
  Note(display, Copy(Kind::RenderComposite, source, Rect(sx, sy, w, h), target, Rect(x, y, w, h)));
  real(display, op, source, mask, target, sx, sy, mx, my, x, y, w, h);
}

extern "C" void XRenderFillRectangle(Display* display, int op, Picture target, const XRenderColor* colour, int x, int y,
                                     unsigned w, unsigned h) {
  static const auto real = Real<decltype(&XRenderFillRectangle)>("XRenderFillRectangle");
  Note(display, Request(Kind::RenderFill, target, Rect(x, y, w, h)));
  real(display, op, target, colour, x, y, w, h);
}

namespace deskdig::testing {

std::string XRequest::describe() const {
  // Indexed by casting `kind`, so the names must stay in the order of XRequest::Kind.
  static constexpr const char* kNames[] = {"CreatePixmap", "FreePixmap",  "CopyArea",        "FillRectangle", "PutImage",
                                           "GetImage",     "ShmGetImage", "RenderComposite", "RenderFill"};
  char text[160];
  // snprintf cuts the text at 160 bytes rather than overrun it, e.g. "PutImage 0x200001 (10,20
  // 6x12)".
  std::snprintf(text, sizeof text, "%s 0x%lx (%d,%d %dx%d)", kNames[static_cast<int>(kind)], target, area.x, area.y,
                area.w, area.h);
  std::string line = text;
  // Only copies carry a source, so only they get " from 0x... (sx,sy)" added.
  if (source != 0) {
    std::snprintf(text, sizeof text, " from 0x%lx (%d,%d)", source, from.x, from.y);
    line += text;
  }
  return line;
}

XRequestLog::XRequestLog() {
  const std::lock_guard lock(guard);
  // Starts from an empty map, so take() returns only calls made while this log lives.
  requests.clear();
  logging = true;
}

XRequestLog::~XRequestLog() {
  const std::lock_guard lock(guard);
  logging = false;
  // The flag goes first, so a call noted after this point finds logging off and does not refill
  // the map.
  requests.clear();
}

std::vector<XRequest> XRequestLog::take(Display* display) {
  const std::lock_guard lock(guard);
  // operator[] makes an empty list for a connection never seen, and exchange hands the list back
  // and leaves an empty one in its place, so a second take with no calls in between returns
  // nothing.
  return std::exchange(requests[display], {});
}

}  // namespace deskdig::testing
