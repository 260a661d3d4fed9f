#include "platform/x11/screen_drawing.h"

#include <cstdio>
#include <stdexcept>

#include "platform/x11/x_error_trap.h"

namespace deskdig {
namespace {

constexpr XRenderColor kOpaqueWhite{0xffff, 0xffff, 0xffff, 0xffff};
constexpr XRenderColor kTransparent{0, 0, 0, 0};

unsigned Size(int n) { return static_cast<unsigned>(n); }

}  // namespace

ScreenDrawing::ScreenDrawing(Display* display, int screen, GC rootGc, DrawingPolicy policy)
    : display_(display),
      screen_(screen),
      root_(RootWindow(display, screen)),
      rootGc_(rootGc),
      policy_(policy),
      width_(DisplayWidth(display, screen)),
      height_(DisplayHeight(display, screen)) {
  if (policy_ == DrawingPolicy::Root) return;  // the root only: no record, no events
  argb_ = FindArgbVisual(display_, screen_, noOverlayReason_);
  if (argb_) {
    rootFormat_ = XRenderFindVisualFormat(display_, DefaultVisual(display_, screen_));
    XRenderPictureAttributes attributes{};
    attributes.subwindow_mode = IncludeInferiors;
    rootPicture_ = XRenderCreatePicture(display_, root_, rootFormat_, CPSubwindowMode, &attributes);
  }
  if (policy_ == DrawingPolicy::Overlay) {
    if (!argb_) throw std::runtime_error(noOverlayReason_);
    makeRecord();
    overlay_ = std::make_unique<OverlayWindow>(display_, screen_, *argb_);
    if (!CompositorRunsNow(display_, screen_)) {
      std::fprintf(stderr, "deskdig: drawing in an overlay window without a compositor: the screen shows black\n");
    }
    return;
  }
  watch_ = std::make_unique<CompositorWatch>(display_, screen_);
  if (argb_) makeRecord();
  compositorSeen_ = watch_->compositorRuns();
  overlayDue_ = compositorSeen_;
}

ScreenDrawing::~ScreenDrawing() {
  // The overlay goes first: under a compositor nothing of the game stays shown.
  overlay_.reset();
  if (recordPicture_ != 0) XRenderFreePicture(display_, recordPicture_);
  if (record_ != 0) XFreePixmap(display_, record_);
  if (rootPicture_ != 0) XRenderFreePicture(display_, rootPicture_);
  XFlush(display_);
}

void ScreenDrawing::makeRecord() {
  XErrorTrap trap(display_);
  record_ = XCreatePixmap(display_, root_, Size(width_), Size(height_), 32);
  recordPicture_ = XRenderCreatePicture(display_, record_, argb_->format, 0, nullptr);
  XRenderFillRectangle(display_, PictOpSrc, recordPicture_, &kTransparent, 0, 0, Size(width_), Size(height_));
  XSync(display_, False);
  if (!trap.failed()) return;
  // A screen too big for one more pixmap of it: play on, without following.
  XRenderFreePicture(display_, recordPicture_);
  XFreePixmap(display_, record_);
  recordPicture_ = 0;
  record_ = 0;
}

void ScreenDrawing::enterOverlay() {
  overlayDue_ = false;
  if (!argb_) {
    std::fprintf(stderr, "deskdig: a compositor runs, but %s; drawing on the root window, where it may not show\n",
                 noOverlayReason_.c_str());
    return;
  }
  try {
    overlay_ = std::make_unique<OverlayWindow>(display_, screen_, *argb_);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "deskdig: a compositor runs, but %s; drawing on the root window, where it may not show\n",
                 error.what());
    return;
  }
  // What was drawn on the root is gone at the compositor's first repaint.
  if (recordPicture_ != 0) {
    XRenderComposite(display_, PictOpSrc, recordPicture_, None, overlay_->picture(), 0, 0, 0, 0, 0, 0, Size(width_),
                     Size(height_));
  }
}

void ScreenDrawing::leaveOverlay() {
  overlayDue_ = false;
  if (!overlay_) return;
  // Without a compositor the overlay shows black wherever it is transparent: it
  // goes at once, and the drawings are painted on the root over the windows
  // beneath, as if they had been drawn there all along.
  overlay_.reset();
  if (recordPicture_ != 0) {
    XRenderComposite(display_, PictOpOver, recordPicture_, None, rootPicture_, 0, 0, 0, 0, 0, 0, Size(width_),
                     Size(height_));
  }
}

void ScreenDrawing::fillWhite(const PixelRect& area) {
  showOverlayIfDue();
  if (overlay_) {
    XRenderFillRectangle(display_, PictOpSrc, overlay_->picture(), &kOpaqueWhite, area.x, area.y, Size(area.w),
                         Size(area.h));
  } else {
    XFillRectangle(display_, root_, rootGc_, area.x, area.y, Size(area.w), Size(area.h));
  }
  if (recordPicture_ != 0) {
    XRenderFillRectangle(display_, PictOpSrc, recordPicture_, &kOpaqueWhite, area.x, area.y, Size(area.w),
                         Size(area.h));
  }
}

void ScreenDrawing::copyFromPixmap(Pixmap pixmap, Picture& picture, int sx, int sy, const PixelRect& to,
                                   const WrittenMask* restore) {
  showOverlayIfDue();
  if (picture == 0 && (overlay_ || recordPicture_ != 0)) {
    // The pixmap's format has no alpha: Render reads its pixels as opaque.
    picture = XRenderCreatePicture(display_, pixmap, rootFormat_, 0, nullptr);
  }
  if (overlay_) {
    paintFrom(overlay_->picture(), picture, sx, sy, to, restore);
  } else {
    XCopyArea(display_, pixmap, root_, rootGc_, sx, sy, Size(to.w), Size(to.h), to.x, to.y);
  }
  // The record keeps what a switch carries over: only what is opaque.
  if (recordPicture_ != 0) paintFrom(recordPicture_, picture, sx, sy, to, restore);
}

void ScreenDrawing::paintFrom(Picture target, Picture source, int sx, int sy, const PixelRect& to,
                              const WrittenMask* restore) {
  if (restore == nullptr) {
    XRenderComposite(display_, PictOpSrc, source, None, target, sx, sy, 0, 0, to.x, to.y, Size(to.w), Size(to.h));
    return;
  }
  XRenderFillRectangle(display_, PictOpSrc, target, &kTransparent, to.x, to.y, Size(to.w), Size(to.h));
  for (int row = 0; row < to.h; ++row) {
    restore->forEachWrittenRun(sy + row, sx, to.w, [&](int column, int length) {
      XRenderComposite(display_, PictOpSrc, source, None, target, column, sy + row, 0, 0, to.x + (column - sx),
                       to.y + row, Size(length), 1);
    });
  }
}

void ScreenDrawing::copyWithinScreen(int sx, int sy, const PixelRect& to) {
  showOverlayIfDue();
  if (overlay_) {
    // What the screen shows is the compositor's latest picture of it.
    XRenderComposite(display_, PictOpSrc, rootPicture_, None, overlay_->picture(), sx, sy, 0, 0, to.x, to.y,
                     Size(to.w), Size(to.h));
    if (recordPicture_ != 0) {
      XRenderComposite(display_, PictOpSrc, overlay_->picture(), None, recordPicture_, to.x, to.y, 0, 0, to.x, to.y,
                       Size(to.w), Size(to.h));
    }
    return;
  }
  XCopyArea(display_, root_, root_, rootGc_, sx, sy, Size(to.w), Size(to.h), to.x, to.y);
  if (recordPicture_ != 0) {
    XRenderComposite(display_, PictOpSrc, rootPicture_, None, recordPicture_, to.x, to.y, 0, 0, to.x, to.y,
                     Size(to.w), Size(to.h));
  }
}

void ScreenDrawing::followDisplay() {
  if (!watch_ && !overlay_) return;  // nothing selected, nothing to read
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (watch_) watch_->handle(event);
    if (overlay_) overlay_->handle(event);
  }
  if (watch_ && watch_->compositorRuns() != compositorSeen_) {
    compositorSeen_ = watch_->compositorRuns();
    if (compositorSeen_) {
      enterOverlay();
    } else {
      leaveOverlay();
    }
  }
  if (overlay_ && overlay_->gone()) replaceOverlay();
  if (overlay_) overlay_->raiseIfDue();
}

void ScreenDrawing::replaceOverlay() {
  // Another client destroyed the overlay: the drawing would go on unseen. A new
  // one shows what was drawn so far.
  overlay_.reset();
  enterOverlay();
}

}  // namespace deskdig
