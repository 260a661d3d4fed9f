#include "platform/x11/overlay_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <stdexcept>

#include "platform/x11/x_error_trap.h"

namespace deskdig {

std::optional<ArgbVisual> FindArgbVisual(Display* display, int screen, std::string& whyNot) {
  int eventBase = 0, errorBase = 0;
  if (!XRenderQueryExtension(display, &eventBase, &errorBase)) {
    whyNot = "the X server has no RENDER extension";
    return std::nullopt;
  }
  XVisualInfo info{};
  if (!XMatchVisualInfo(display, screen, 32, TrueColor, &info)) {
    whyNot = "the X server offers no 32-bit visual";
    return std::nullopt;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, info.visual);
  if (format == nullptr || format->type != PictTypeDirect || format->direct.alphaMask == 0) {
    whyNot = "the X server's 32-bit visual has no alpha channel";
    return std::nullopt;
  }
  return ArgbVisual{info.visual, format};
}

OverlayWindow::OverlayWindow(Display* display, int screen, const ArgbVisual& argb, const PixelRect& area)
    : display_(display), root_(RootWindow(display, screen)) {
  // The input region is a SHAPE 1.1 feature; without it the window would take
  // every click on the screen.
  int shapeMajor = 0, shapeMinor = 0;
  if (!XShapeQueryVersion(display, &shapeMajor, &shapeMinor) || (shapeMajor == 1 && shapeMinor < 1)) {
    throw std::runtime_error("the X server cannot let clicks through a window (no SHAPE input regions)");
  }
  XErrorTrap trap(display);
  colormap_ = XCreateColormap(display, root_, argb.visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0;  // transparent: shown until something is drawn
  attributes.border_pixel = 0;      // a visual other than the root's needs a border colour and a colormap
  attributes.colormap = colormap_;
  window_ = XCreateWindow(display, root_, area.x, area.y, static_cast<unsigned>(area.w),
                          static_cast<unsigned>(area.h), 0, 32, InputOutput, argb.visual,
                          CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap, &attributes);
  // Before the window is mapped, so not a single click lands on it.
  XShapeCombineRectangles(display, window_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  // Named, so that someone looking at the window tree knows whose it is.
  XStoreName(display, window_, "deskdig");
  XClassHint hint{const_cast<char*>("deskdig-overlay"), const_cast<char*>("Deskdig")};
  XSetClassHint(display, window_, &hint);
  picture_ = XRenderCreatePicture(display, window_, argb.format, 0, nullptr);
  // Every window mapped or restacked from now on is seen, to stay above it.
  XSelectInput(display, root_, SubstructureNotifyMask);
  XMapRaised(display, window_);
  XSync(display, False);
  if (trap.failed()) {
    const std::string error = trap.errorName();
    release();
    throw std::runtime_error("the X server refused the drawing window: " + error);
  }
}

OverlayWindow::~OverlayWindow() { release(); }

void OverlayWindow::release() {
  if (display_ == nullptr) return;
  XSelectInput(display_, root_, NoEventMask);
  if (gone_) {
    // The window went with its picture; nothing may be asked of them now.
    XErrorTrap trap(display_);
    if (picture_ != 0) XRenderFreePicture(display_, picture_);
    XSync(display_, False);
  } else {
    if (picture_ != 0) XRenderFreePicture(display_, picture_);
    if (window_ != 0) XDestroyWindow(display_, window_);
  }
  if (colormap_ != 0) XFreeColormap(display_, colormap_);
  display_ = nullptr;
}

void OverlayWindow::handle(const XEvent& event) {
  switch (event.type) {
    case MapNotify:
      // A window mapped for the first time lies on top of the stack.
      raiseDue_ |= event.xmap.event == root_ && event.xmap.window != window_;
      break;
    case ConfigureNotify:
      raiseDue_ |= event.xconfigure.event == root_ && event.xconfigure.window != window_ &&
                   event.xconfigure.above == window_;
      break;
    case DestroyNotify:
      gone_ |= event.xdestroywindow.window == window_;
      break;
    case CirculateNotify:
      raiseDue_ |= event.xcirculate.event == root_ && event.xcirculate.window != window_ &&
                   event.xcirculate.place == PlaceOnTop;
      break;
    default:
      break;
  }
}

void OverlayWindow::raiseIfDue() {
  if (!raiseDue_ || gone_) return;
  XRaiseWindow(display_, window_);
  raiseDue_ = false;
}

}  // namespace deskdig
