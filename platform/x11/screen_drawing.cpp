#include "platform/x11/screen_drawing.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/x11/x_error_trap.h"

namespace deskdig {
namespace {

constexpr XRenderColor kTransparent{0, 0, 0, 0};

unsigned Size(int n) { return static_cast<unsigned>(n); }

}  // namespace

ScreenDrawing::ScreenDrawing(Display* display, int screen, GC rootGc, const PixelRect& area, DrawingPolicy policy,
                             int fullRedrawBatches)
    : display_(display),
      screen_(screen),
      root_(RootWindow(display, screen)),
      rootGc_(rootGc),
      rootVisual_(DefaultVisual(display, screen)),
      rootDepth_(DefaultDepth(display, screen)),
      policy_(policy),
      area_(area),
      width_(area.w),
      height_(area.h),
      fullRedrawBatches_(fullRedrawBatches) {
  rootEncoder_.emplace(static_cast<std::uint32_t>(rootVisual_->red_mask),
                       static_cast<std::uint32_t>(rootVisual_->green_mask),
                       static_cast<std::uint32_t>(rootVisual_->blue_mask));
  damage_ = std::make_unique<RootDamage>(display_, root_, area_);
  if (policy_ == DrawingPolicy::Root) return;  // the root only: no record, no overlay
  argb_ = FindArgbVisual(display_, screen_, noOverlayReason_);
  if (argb_) {
    const XRenderDirectFormat& f = argb_->format->direct;
    argbEncoder_.emplace(static_cast<std::uint32_t>(f.redMask) << f.red,
                         static_cast<std::uint32_t>(f.greenMask) << f.green,
                         static_cast<std::uint32_t>(f.blueMask) << f.blue,
                         static_cast<std::uint32_t>(f.alphaMask) << f.alpha);
    // A GC serves every drawable of its depth: made on a scrap pixmap.
    const Pixmap scrap = XCreatePixmap(display_, root_, 1, 1, 32);
    XGCValues values{};
    values.graphics_exposures = False;
    argbGc_ = XCreateGC(display_, scrap, GCGraphicsExposures, &values);
    XFreePixmap(display_, scrap);
    rootFormat_ = XRenderFindVisualFormat(display_, rootVisual_);
    XRenderPictureAttributes attributes{};
    attributes.subwindow_mode = IncludeInferiors;
    rootPicture_ = XRenderCreatePicture(display_, root_, rootFormat_, CPSubwindowMode, &attributes);
  }
  if (policy_ == DrawingPolicy::Overlay) {
    if (!argb_) throw std::runtime_error(noOverlayReason_);
    makeRecord();
    overlay_ = std::make_unique<OverlayWindow>(display_, screen_, *argb_, area_);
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
  damage_.reset();
  if (recordPicture_ != 0) XRenderFreePicture(display_, recordPicture_);
  if (record_ != 0) XFreePixmap(display_, record_);
  if (rootPicture_ != 0) XRenderFreePicture(display_, rootPicture_);
  if (argbGc_ != nullptr) XFreeGC(display_, argbGc_);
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
    overlay_ = std::make_unique<OverlayWindow>(display_, screen_, *argb_, area_);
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
  // What the compositor painted while it ran is no news; from now on the root's
  // damage is other programs' again.
  damage_->clear();
  forgetWholeScreen();
  // Without a compositor the overlay shows black wherever it is transparent: it
  // goes at once, and the drawings are painted on the root over the windows
  // beneath, as if they had been drawn there all along.
  overlay_.reset();
  if (recordPicture_ != 0) {
    XRenderComposite(display_, PictOpOver, recordPicture_, None, rootPicture_, 0, 0, 0, 0, area_.x, area_.y,
                     Size(width_), Size(height_));
  }
}

void ScreenDrawing::put(const PixelRect& area, const Pixel* pixels) {
  showOverlayIfDue();
  if (overlay_) {
    writeImage(overlay_->window(), argbGc_, argb_->visual, 32, *argbEncoder_, area, pixels, true);
  } else {
    const unsigned long request = NextRequest(display_);
    if (drawnOnRoot_.empty()) firstRootRequest_ = request;
    const PixelRect onRoot{area.x + area_.x, area.y + area_.y, area.w, area.h};
    writeImage(root_, rootGc_, rootVisual_, rootDepth_, *rootEncoder_, onRoot, pixels, false);
    lastRootRequest_ = request;
    drawnOnRoot_.push_back(area);
  }
  // The record keeps what a switch carries over: only what is opaque.
  if (record_ != 0) writeImage(record_, argbGc_, argb_->visual, 32, *argbEncoder_, area, pixels, true);
}

XImage ScreenDrawing::ImageShape(Visual* visual, int depth) {
  // Xlib knows the server's layout for the depth (bits a pixel, byte order,
  // padding): a 1x1 image is made to learn it, once a depth.
  auto& known = depth == rootDepth_ && visual == rootVisual_ ? rootShape_ : argbShape_;
  if (!known) {
    XImage* probe = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, 1, 1, 32, 0);
    if (probe == nullptr) return {};
    known = *probe;
    XDestroyImage(probe);  // no data: only the description goes
  }
  return *known;
}

void ScreenDrawing::writeImage(Drawable drawable, GC gc, Visual* visual, int depth, const PixelEncoder& encoder,
                               const PixelRect& area, const Pixel* pixels, bool seeThrough) {
  // Described in place over a buffer kept for the next frame: a walking frame
  // puts one or two small images, and made and freed each time they cost more
  // than filling them.
  XImage image = ImageShape(visual, depth);
  image.width = area.w;
  image.height = area.h;
  image.bytes_per_line = 0;  // XInitImage works it out
  if (XInitImage(&image) == 0) return;
  imageWords_.resize((static_cast<std::size_t>(image.bytes_per_line) + 3) / 4 * Size(area.h));
  image.data = reinterpret_cast<char*>(imageWords_.data());
  const auto raw = [&](Pixel p) -> std::uint32_t { return seeThrough && (p & kRestored) != 0 ? 0u : encoder.encode(p & ~kRestored); };
  if (image.bits_per_pixel == 32 && image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst)) {
    // The usual case, 32 bits a pixel in our own byte order: written as words.
    for (int y = 0; y < area.h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line);
      for (int x = 0; x < area.w; ++x) row[x] = raw(*pixels++);
    }
  } else {
    for (int y = 0; y < area.h; ++y) {
      for (int x = 0; x < area.w; ++x) XPutPixel(&image, x, y, raw(*pixels++));
    }
  }
  XPutImage(display_, drawable, gc, &image, 0, 0, area.x, area.y, Size(area.w), Size(area.h));
}

void ScreenDrawing::endBatch() {
  const bool onRoot = !inOverlay();
  if (onRoot && damage_->available()) damage_->subtractOwn(drawnOnRoot_, firstRootRequest_, lastRootRequest_);
  drawnOnRoot_.clear();
  if (inOverlay()) {
    // Nobody else draws in the overlay: what was handed over stays shown.
    batchesSinceFullRedraw_ = 0;
    return;
  }
  const bool due = fullRedrawBatches_ > 0 && ++batchesSinceFullRedraw_ >= fullRedrawBatches_;
  if (!damage_->available() || due) {
    batchesSinceFullRedraw_ = 0;
    forgetWholeScreen();
    // Another program's drawing in the instant before the subtraction stays in
    // the damage, and a damage that never empties reports nothing more: a game
    // sleeping between ticks would not learn of later drawing. Everything is
    // drawn again now, so the damage starts empty again.
    damage_->clear();
  }
}

void ScreenDrawing::readArrivedEvents() {
  // Nothing selected, nothing to read.
  if (!watch_ && !overlay_ && !damage_->available()) return;
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // In the overlay the root's damage is the compositor's own painting.
    if (damage_->handle(event, !inOverlay(), drawnByOthers_)) continue;
    if (watch_) watch_->handle(event);
    if (overlay_) overlay_->handle(event);
  }
}

ScreenNews ScreenDrawing::news() {
  readArrivedEvents();
  return {.redo = (watch_ && watch_->compositorRuns() != compositorSeen_) ||
                  (overlay_ && (overlay_->gone() || overlay_->raiseDue())),
          .drawnByOthers = drawnByOthers_};
}

std::vector<PixelRect> ScreenDrawing::catchUp() {
  readArrivedEvents();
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
  return std::exchange(drawnByOthers_, {});
}

void ScreenDrawing::replaceOverlay() {
  // Another client destroyed the overlay: the drawing would go on unseen. A new
  // one shows what was drawn so far.
  overlay_.reset();
  enterOverlay();
}

}  // namespace deskdig
