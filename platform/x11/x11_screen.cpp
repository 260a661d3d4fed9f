#include "platform/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/common/end_with_line.h"
#include "platform/common/printable.h"
#include "platform/x11/desktop_repaint.h"
#include "platform/x11/desktop_scale.h"
#include "platform/x11/image_reader.h"
#include "platform/x11/lost_connection.h"
#include "platform/x11/monitor_choice.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/quiet_stderr.h"
#include "platform/x11/screen_capture.h"
#include "platform/x11/screen_drawing.h"
#include "platform/x11/x_error_trap.h"

namespace deskdig {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

struct X11Screen::Impl {
  ~Impl();

  std::unique_ptr<Display, DisplayCloser> display;
  std::string name;  // as the messages show it: escaped
  std::unique_ptr<LostConnection> lostConnection;
  Window root = 0;
  Drawable readFrom = 0;  // the root, or the tests' stand-in for it
  Visual* visual = nullptr;
  int depth = 0;
  PixelRect area;  // of the root: the monitor the game plays on
  GC gc = nullptr;
  // Shared with the captured pictures, which hold it weakly: they read through
  // it while the connection is open.
  std::shared_ptr<ImageReader> reader;
  std::unique_ptr<ScreenDrawing> drawing;
  bool lazy = true;

  Display* dpy() const { return display.get(); }
  [[noreturn]] void refuse(const std::string& why) const { throw X11ScreenError(why); }

  void open(const X11Options& options);
  void chooseMonitor(const char* wanted);
  void checkVisual();
  void checkScreenReadable();
  DrawingPolicy chosenPolicy(ScreenDrawingChoice choice) const;
  // The window shell's connection failed while this one works: `what` is said
  // in one line, the desktop repainted if asked, and the program ends with 1.
  [[noreturn]] void endForTheWindow(const std::string& what, bool repaint);
};

X11Screen::Impl::~Impl() {
  drawing.reset();
  reader.reset();  // pictures still held by the port find the connection closed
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
  if (!display) refuse("cannot connect to X display " + Printable(requested));
  name = Printable(DisplayString(dpy()));
  lostConnection = std::make_unique<LostConnection>(name);

  const int number = DefaultScreen(dpy());
  root = RootWindow(dpy(), number);
  readFrom = options.readDrawableForTests != 0 ? options.readDrawableForTests : root;
  visual = DefaultVisual(dpy(), number);
  depth = DefaultDepth(dpy(), number);
  area = {0, 0, DisplayWidth(dpy(), number), DisplayHeight(dpy(), number)};
  lazy = options.lazyReads;
}

void X11Screen::Impl::chooseMonitor(const char* wanted) {
  std::string why;
  const std::optional<PixelRect> chosen = ChooseMonitor(ListMonitors(dpy(), root), {area.w, area.h}, wanted, why);
  if (!chosen) refuse("cannot play on X display " + name + ": " + why);
  area = *chosen;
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
    // Every read of the capture is decoded in this layout: refused now, not
    // halfway through the game start.
    const PixelConverter converter(PixelLayout{bitsPerPixel, false, static_cast<std::uint32_t>(visual->red_mask),
                                               static_cast<std::uint32_t>(visual->green_mask),
                                               static_cast<std::uint32_t>(visual->blue_mask)});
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
  refuse("DESKDIG_DRAW is '" + Printable(value) + "'; it may be 'root' or 'overlay', or unset to follow the compositor");
}

X11Screen::X11Screen(const X11Options& options) : impl_(std::make_unique<Impl>()) {
  impl_->open(options);
  impl_->chooseMonitor(options.monitor);
  const DrawingPolicy policy = impl_->chosenPolicy(options.drawing);
  impl_->checkVisual();
  impl_->checkScreenReadable();
  Display* dpy = impl_->dpy();
  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;  // draw over every window, capture through them
  values.graphics_exposures = False;         // no NoExpose event after the capture's copy
  impl_->gc = XCreateGC(dpy, impl_->root, GCSubwindowMode | GCGraphicsExposures, &values);
  impl_->reader = std::make_shared<ImageReader>(dpy, impl_->visual, impl_->depth, options.useShm);
  try {
    impl_->drawing = std::make_unique<ScreenDrawing>(dpy, DefaultScreen(dpy), impl_->gc, impl_->area, policy,
                                                     options.fullRedrawBatches);
  } catch (const std::runtime_error& error) {
    impl_->refuse("cannot draw in an overlay window on X display " + impl_->name + ": " + error.what());
  }
}

X11Screen::~X11Screen() = default;

PixelSize X11Screen::size() const { return {impl_->area.w, impl_->area.h}; }

PixelRect X11Screen::monitorArea() const { return impl_->area; }

int X11Screen::desktopScale() const { return DesktopScaleFromResources(XResourceManagerString(impl_->dpy())); }

std::unique_ptr<ScreenPicture> X11Screen::capture() {
  const Impl& im = *impl_;
  return CaptureScreen(im.reader, {im.readFrom, im.gc, im.area, im.depth, im.name}, im.lazy);
}

std::vector<PixelRect> X11Screen::drawnByOthers() { return impl_->drawing->catchUp(); }

void X11Screen::put(const PixelRect& area, const Pixel* pixels) { impl_->drawing->put(area, pixels); }

int X11Screen::connectionFd() const { return ConnectionNumber(impl_->dpy()); }

ScreenNews X11Screen::news() { return impl_->drawing->news(); }

void X11Screen::endBatch() {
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

}  // namespace deskdig
