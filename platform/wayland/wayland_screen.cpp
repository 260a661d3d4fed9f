#include "platform/wayland/wayland_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/wayland/layer_overlay.h"
#include "platform/wayland/screen_capture.h"
#include "platform/wayland/wayland_connection.h"

namespace deskdig {

WaylandScreen::WaylandScreen(const WaylandOptions& options)
    : connection_(std::make_unique<WaylandConnection>(options.displayName, options.deadline)),
      alive_(std::make_shared<std::unordered_set<PixelSurface*>>()) {
  const WaylandOutput& output = connection_->output();
  screen_ = std::make_unique<PixelSurface>(output.width, output.height);
  const bool throughPortal = options.capture == CaptureWay::Portal ||
                             (options.capture == CaptureWay::Automatic && connection_->screencopy() == nullptr &&
                              options.portalCapture);
  if (!throughPortal) {
    if (connection_->screencopy() == nullptr) {
      throw WaylandError("the compositor offers no way to read the screen (wlr-screencopy)");
    }
    CaptureScreen(*connection_, screen_->data());
  } else if (!options.portalCapture) {
    throw WaylandError("this deskdig cannot read the screen through the desktop portal");
  } else {
    options.portalCapture(output.width, output.height, screen_->data());
  }
}

// The overlay goes before the connection it lives on.
WaylandScreen::~WaylandScreen() { overlay_.reset(); }

namespace {

// A bitmap that leaves the back end's set of live bitmaps when it goes.
class Bitmap final : public PixelSurface {
 public:
  Bitmap(int width, int height, std::shared_ptr<std::unordered_set<PixelSurface*>> alive)
      : PixelSurface(width, height), alive_(std::move(alive)) {
    alive_->insert(this);
  }
  ~Bitmap() override { alive_->erase(this); }

 private:
  std::shared_ptr<std::unordered_set<PixelSurface*>> alive_;
};

}  // namespace

std::unique_ptr<Surface> WaylandScreen::createSurface(int width, int height) {
  return std::make_unique<Bitmap>(width, height, alive_);
}

Pixel WaylandScreen::shown(int x, int y) {
  if (overlay_ != nullptr) {
    const Pixel drawn = overlay_->at(x, y);
    if (drawn != kRestored) return drawn;
  }
  // Beneath the overlay the screen shows what it showed at the start, as the
  // holder of that picture keeps it (what the game wrote there it also drew
  // in the overlay).
  if (pictureHolder_ != nullptr && alive_->count(pictureHolder_) != 0) return pictureHolder_->row(y)[x];
  return screen_->row(y)[x];
}

void WaylandScreen::copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) {
  auto& to = static_cast<PixelSurface&>(dst);
  if (&src == screen_.get()) {
    const bool whole = x == 0 && y == 0 && sx == 0 && sy == 0 && w == screen_->width() && h == screen_->height() &&
                       to.width() == w && to.height() == h;
    if (whole && overlay_ == nullptr && screen_->holdsPixels()) {
      // The world snapshot: the picture moves over instead of being copied.
      to.adopt(screen_->release());
      pictureHolder_ = &to;
      return;
    }
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) to.row(y + r)[x + c] = shown(sx + c, sy + r);
    }
    return;
  }
  auto& from = static_cast<PixelSurface&>(src);
  // Row order that never reads a row this copy already overwrote.
  const bool upward = &to == &from && y > sy;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    const Pixel* source = from.row(sy + r) + sx;
    std::memmove(to.row(y + r) + x, source, static_cast<std::size_t>(w) * sizeof(Pixel));  // may overlap itself
  }
}

void WaylandScreen::fillWhite(Surface& dst, int x, int y, int w, int h) {
  auto& to = static_cast<PixelSurface&>(dst);
  if (x == 0 && y == 0 && w == to.width() && h == to.height()) {
    to.fillAllWhite();
    return;
  }
  for (int r = 0; r < h; ++r) std::fill_n(to.row(y + r) + x, w, kWhite);
}

Pixel WaylandScreen::pixel(Surface& surface, int x, int y) {
  if (&surface == screen_.get()) return shown(x, y);
  return static_cast<PixelSurface&>(surface).row(y)[x];
}

void WaylandScreen::putScreen(const PixelRect& area, const Pixel* pixels) {
  // Made only now, so that the capture at the start saw nothing of ours.
  if (overlay_ == nullptr) overlay_ = std::make_unique<LayerOverlay>(*connection_);
  overlay_->put(area.x, area.y, area.w, area.h, pixels);
}

void WaylandScreen::removeOverlay() {
  overlay_.reset();
  connection_->flush();
}

void WaylandScreen::flush() {
  if (overlay_ != nullptr) overlay_->commit();
  connection_->dispatchPending();
}

}  // namespace deskdig
