#include "platform/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/common/end_with_line.h"
#include "platform/x11/desktop_repaint.h"
#include "platform/x11/image_reader.h"
#include "platform/x11/lost_connection.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/quiet_stderr.h"
#include "platform/x11/screen_drawing.h"
#include "platform/x11/tile_grid.h"
#include "platform/x11/x_error_trap.h"
#include "port/winapi.h"

namespace deskdig {
namespace {

class RootSurface final : public Surface {
 public:
  using Surface::Surface;
};

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// An off-screen bitmap: a server pixmap of the root's depth, and the client-side
// copy of its pixels that every read is answered from.
class PixmapSurface final : public Surface {
 public:
  PixmapSurface(Display* display, std::unordered_set<PixmapSurface*>& alive, Pixmap id, int width, int height)
      : Surface(width, height),
        pixmap(id),
        // Not cleared: every pixel is written (a fill, a copy or a read from the
        // server) before it is known, and clearing a screen-sized copy is slow.
        pixels(std::make_unique_for_overwrite<Pixel[]>(static_cast<std::size_t>(width) * height)),
        tiles(width, height),
        display_(display),
        alive_(&alive) {
    alive.insert(this);
  }
  ~PixmapSurface() override {
    if (display_ == nullptr) return;  // the back end went first and freed the pixmap
    alive_->erase(this);
    release();
  }
  // The back end is closing its display; the pixmap dies with it.
  void release() {
    XFreePixmap(display_, pixmap);
    display_ = nullptr;
  }

  Pixel* at(int x, int y) { return pixels.get() + static_cast<std::size_t>(y) * width() + x; }

  const Pixmap pixmap;
  std::unique_ptr<Pixel[]> pixels;
  TileGrid tiles;

 private:
  Display* display_;
  std::unordered_set<PixmapSurface*>* alive_;
};

PixmapSurface& AsPixmap(Surface& surface) { return static_cast<PixmapSurface&>(surface); }

// White fills of at least this many pixels go to the server only.
constexpr long kServerOnlyFillPixels = 1 << 16;

}  // namespace

struct X11Screen::Impl {
  ~Impl();

  std::unique_ptr<Display, DisplayCloser> display;
  std::string name;
  std::unique_ptr<LostConnection> lostConnection;
  Window root = 0;
  Drawable readFrom = 0;  // the root, or the tests' stand-in for it
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  Pixel white = 0;  // the white pixel as a 0x00bbggrr value
  std::unique_ptr<ImageReader> reader;
  std::unique_ptr<RootSurface> screen;
  std::unique_ptr<ScreenDrawing> drawing;
  bool lazy = true;
  std::unordered_set<PixmapSurface*> surfaces;  // alive, so they can be let go first

  Display* dpy() const { return display.get(); }
  [[noreturn]] void refuse(const std::string& why) const { throw X11ScreenError(why); }

  void open(const X11Options& options);
  void checkVisual();
  void checkScreenReadable();
  DrawingPolicy chosenPolicy(ScreenDrawingChoice choice) const;
  void ensureKnown(PixmapSurface& surface, const PixelRect& area);
  // The window shell's connection failed while this one works: `what` is said
  // in one line, the desktop repainted if asked, and the program ends with 1.
  [[noreturn]] void endForTheWindow(const std::string& what, bool repaint);
};

X11Screen::Impl::~Impl() {
  drawing.reset();
  for (PixmapSurface* surface : surfaces) surface->release();
  reader.reset();
  if (gc != nullptr) XFreeGC(dpy(), gc);
  display.reset();
  lostConnection.reset();
}

void X11Screen::Impl::open(const X11Options& options) {
  const char* requested = options.displayName != nullptr ? options.displayName : std::getenv("DISPLAY");
  if (requested == nullptr || *requested == '\0') refuse("cannot open the X display: DISPLAY is not set");
  {
    QuietStandardError quiet;
    display.reset(XOpenDisplay(requested));
  }
  if (!display) refuse(std::string("cannot connect to X display ") + requested);
  name = DisplayString(dpy());
  lostConnection = std::make_unique<LostConnection>(name);

  const int number = DefaultScreen(dpy());
  root = RootWindow(dpy(), number);
  readFrom = options.readDrawableForTests != 0 ? options.readDrawableForTests : root;
  visual = DefaultVisual(dpy(), number);
  depth = DefaultDepth(dpy(), number);
  screen = std::make_unique<RootSurface>(DisplayWidth(dpy(), number), DisplayHeight(dpy(), number));
  lazy = options.lazyReads;
}

void X11Screen::Impl::checkVisual() {
  if (visual->c_class != TrueColor) {
    refuse("cannot use X display " + name + ": its default visual is not TrueColor (depth " + std::to_string(depth) +
           ")");
  }
  // The toolkit paints no window on fewer bits than this: the game would play
  // with a window that shows nothing.
  if (depth < kMinimumDepth) {
    refuse("cannot use X display " + name + ": its screen has " + std::to_string(depth) +
           " bits per pixel; deskdig needs at least " + std::to_string(kMinimumDepth));
  }
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(dpy(), &count);
  int bitsPerPixel = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bitsPerPixel = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  try {
    const PixelConverter converter(PixelLayout{bitsPerPixel, false, static_cast<std::uint32_t>(visual->red_mask),
                                               static_cast<std::uint32_t>(visual->green_mask),
                                               static_cast<std::uint32_t>(visual->blue_mask)});
    white = converter.convert(static_cast<std::uint32_t>(WhitePixel(dpy(), DefaultScreen(dpy()))));
  } catch (const std::invalid_argument& e) {
    refuse("cannot use X display " + name + ": " + e.what());
  }
}

void X11Screen::Impl::checkScreenReadable() {
  // XWayland refuses every read of the root with BadMatch, and then the capture
  // would be black: better to say so now than to play on nothing.
  XErrorTrap trap(dpy());
  XImage* image = XGetImage(dpy(), readFrom, 0, 0, 1, 1, AllPlanes, ZPixmap);
  if (image != nullptr) XDestroyImage(image);
  if (image != nullptr && !trap.failed()) return;
  const std::string error = trap.failed() ? trap.errorName() : "no image";
  refuse("cannot read the screen of display " + name + " (the X server refused to read the root window: " + error +
         (error == "BadMatch" ? "; XWayland does not allow it)" : ")"));
}

DrawingPolicy X11Screen::Impl::chosenPolicy(ScreenDrawingChoice choice) const {
  switch (choice) {
    case ScreenDrawingChoice::FollowCompositor:
      return DrawingPolicy::FollowCompositor;
    case ScreenDrawingChoice::Root:
      return DrawingPolicy::Root;
    case ScreenDrawingChoice::Overlay:
      return DrawingPolicy::Overlay;
    case ScreenDrawingChoice::FromEnvironment:
      break;
  }
  // For trouble-shooting only: a place that works whatever a compositor does.
  const char* forced = std::getenv("DESKDIG_DRAW");
  const std::string value = forced != nullptr ? forced : "";
  if (value.empty()) return DrawingPolicy::FollowCompositor;
  if (value == "root") return DrawingPolicy::Root;
  if (value == "overlay") return DrawingPolicy::Overlay;
  refuse("DESKDIG_DRAW is '" + value + "'; it may be 'root' or 'overlay', or unset to follow the compositor");
}

void X11Screen::Impl::ensureKnown(PixmapSurface& surface, const PixelRect& area) {
  const PixelRect fetch = surface.tiles.unknownBounds(area);
  if (fetch.empty()) return;
  std::string error;
  if (!reader->read(surface.pixmap, fetch, surface.at(fetch.x, fetch.y), static_cast<std::size_t>(surface.width()),
                    error)) {
    refuse("cannot read back an off-screen bitmap from X display " + name + ": " + error);
  }
  surface.tiles.learnCovered(fetch);
}

X11Screen::X11Screen(const X11Options& options) : impl_(std::make_unique<Impl>()) {
  impl_->open(options);
  const DrawingPolicy policy = impl_->chosenPolicy(options.drawing);
  impl_->checkVisual();
  impl_->checkScreenReadable();
  Display* dpy = impl_->dpy();
  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;  // draw over every window, read through them
  values.graphics_exposures = False;         // no NoExpose event after every copy
  values.foreground = WhitePixel(dpy, DefaultScreen(dpy));  // the only colour ever filled
  impl_->gc = XCreateGC(dpy, impl_->root, GCSubwindowMode | GCGraphicsExposures | GCForeground, &values);
  impl_->reader = std::make_unique<ImageReader>(dpy, impl_->visual, impl_->depth, options.useShm);
  try {
    impl_->drawing =
        std::make_unique<ScreenDrawing>(dpy, DefaultScreen(dpy), impl_->gc, policy, options.fullRedrawBatches);
  } catch (const std::runtime_error& error) {
    impl_->refuse("cannot draw in an overlay window on X display " + impl_->name + ": " + error.what());
  }
}

X11Screen::~X11Screen() = default;

Surface& X11Screen::screen() { return *impl_->screen; }

std::unique_ptr<Surface> X11Screen::createSurface(int width, int height) {
  Display* dpy = impl_->dpy();
  Pixmap pixmap = 0;
  {
    // Checked once here rather than failing later in some drawing request.
    XErrorTrap trap(dpy);
    pixmap = XCreatePixmap(dpy, impl_->root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           static_cast<unsigned>(impl_->depth));
    XSync(dpy, False);
    if (trap.failed()) {
      impl_->refuse("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                    " bitmap on X display " + impl_->name + ": " + trap.errorName());
    }
  }
  return std::make_unique<PixmapSurface>(dpy, impl_->surfaces, pixmap, width, height);
}

void X11Screen::copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) {
  Impl& im = *impl_;
  const bool fromScreen = &src == im.screen.get();
  const PixelRect from{sx, sy, w, h}, to{x, y, w, h};
  // A copy between bitmaps is mirrored in the client copy, so its source must be
  // known first, and read before the copy changes it (it may be the destination).
  if (!fromScreen) im.ensureKnown(AsPixmap(src), from);

  const Drawable source = fromScreen ? im.readFrom : AsPixmap(src).pixmap;
  XCopyArea(im.dpy(), source, AsPixmap(dst).pixmap, im.gc, sx, sy, static_cast<unsigned>(w), static_cast<unsigned>(h),
            x, y);

  PixmapSurface& out = AsPixmap(dst);
  if (fromScreen) {
    // Only the server knows what the screen showed.
    out.tiles.forget(to);
    if (!im.lazy) im.ensureKnown(out, to);
    return;
  }
  PixmapSurface& in = AsPixmap(src);
  // Rows in the order that never overwrites a source row before it is read; within
  // a row memmove copes with the overlap.
  const bool upward = &in == &out && y > sy;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    std::memmove(out.at(x, y + r), in.at(sx, sy + r), static_cast<std::size_t>(w) * sizeof(Pixel));
  }
  out.tiles.learnCovered(to);
}

void X11Screen::fillWhite(Surface& dst, int x, int y, int w, int h) {
  Impl& im = *impl_;
  PixmapSurface& out = AsPixmap(dst);
  XFillRectangle(im.dpy(), out.pixmap, im.gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (static_cast<long>(w) * h >= kServerOnlyFillPixels) {
    // A new world snapshot is made white and at once overwritten by the
    // capture: filling its client copy too would cost the launch time and
    // memory for nothing. The server has the white, should anyone read it.
    out.tiles.forget({x, y, w, h});
    return;
  }
  for (int r = 0; r < h; ++r) std::fill_n(out.at(x, y + r), w, im.white);
  out.tiles.learnCovered({x, y, w, h});
}

void X11Screen::putScreen(const PixelRect& area, const Pixel* pixels) { impl_->drawing->put(area, pixels); }

Pixel X11Screen::pixel(Surface& surface, int x, int y) {
  Impl& im = *impl_;
  if (&surface == im.screen.get()) {
    // The game never reads the live screen; one pixel straight from the server.
    Pixel value = CLR_INVALID;
    std::string error;
    im.reader->read(im.readFrom, {x, y, 1, 1}, &value, 1, error);
    return value;
  }
  PixmapSurface& bitmap = AsPixmap(surface);
  if (!bitmap.tiles.known(x, y)) im.ensureKnown(bitmap, {x, y, 1, 1});
  return *bitmap.at(x, y);
}

void X11Screen::catchUp() { impl_->drawing->catchUp(); }

void X11Screen::flush() {
  impl_->drawing->endBatch();
  XFlush(impl_->dpy());
}

bool X11Screen::drawsInOverlay() const { return impl_->drawing->inOverlay(); }

void* X11Screen::display() const { return impl_->dpy(); }

std::string X11Screen::displayName() const { return impl_->name; }

void X11Screen::repaintDesktop() { RepaintDesktop(impl_->dpy()); }

const LostConnection& X11Screen::lostConnection() const { return *impl_->lostConnection; }

void X11Screen::windowCannotConnect() {
  // Before the window: nothing is drawn yet.
  impl_->endForTheWindow(
      "the game window cannot connect to X display " + impl_->name + " (it may take no more clients)", false);
}

void X11Screen::windowConnectionLost() {
  impl_->endForTheWindow("another program closed the game window's connection to X display " + impl_->name, true);
}

void X11Screen::Impl::endForTheWindow(const std::string& what, bool repaint) {
  // A round trip: on a dead server it ends the program with the lost-connection
  // report instead.
  XSync(dpy(), False);
  SayWhyItEnds(what);
  drawing.reset();  // the overlay, if any, goes with what it shows
  if (repaint) RepaintDesktop(dpy());
  EndNow(1);  // the window's toolkit is in no state to be taken down in order
}

bool X11Screen::readsThroughShm() const { return impl_->reader->usesShm(); }

void X11Screen::forgetClientCopyForTests(Surface& bitmap) {
  AsPixmap(bitmap).tiles.forget({0, 0, bitmap.width(), bitmap.height()});
}

}  // namespace deskdig
