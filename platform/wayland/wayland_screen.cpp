#include "platform/wayland/wayland_screen.h"

#include <wayland-client-core.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/common/printable.h"
#include "platform/wayland/layer_overlay.h"
#include "platform/wayland/screen_capture.h"
#include "platform/wayland/wayland_connection.h"

namespace deskdig {

namespace {

// The screen as read at the start: width x height pixels, row by row, in memory
// of its own. Not zeroed first: the read writes every pixel.
class CapturedPicture final : public ScreenPicture {
 public:
  CapturedPicture(int width, int height)
      : width_(width), pixels_(std::make_unique_for_overwrite<Pixel[]>(static_cast<std::size_t>(width) * height)) {}

  Pixel* data() { return pixels_.get(); }

  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    const Pixel* from = pixels_.get() + static_cast<std::size_t>(area.y) * width_ + area.x;
    for (int row = 0; row < area.h; ++row, from += width_, out += stride) std::copy_n(from, area.w, out);
  }

 private:
  int width_;
  std::unique_ptr<Pixel[]> pixels_;
};

}  // namespace

WaylandScreen::WaylandScreen(const WaylandOptions& options)
    : connection_(std::make_unique<WaylandConnection>(options.displayName, options.deadline, options.output)) {
  const WaylandOutput& output = connection_->output();
  size_ = {output.width, output.height};
  const bool portalOffered = options.portalOutputCapture || options.portalCapture;
  const bool throughPortal = options.capture == CaptureWay::Portal ||
                             (options.capture == CaptureWay::Automatic && connection_->screencopy() == nullptr &&
                              portalOffered);
  if (!throughPortal && connection_->screencopy() == nullptr) {
    throw WaylandError("the compositor offers no way to read the screen (wlr-screencopy)");
  }
  if (throughPortal && !portalOffered) {
    throw WaylandError("this deskdig cannot read the screen through the desktop portal");
  }
  auto picture = std::make_unique<CapturedPicture>(output.width, output.height);
  if (throughPortal && options.portalOutputCapture) {
    options.portalOutputCapture(connection_->place(), picture->data());
  } else if (throughPortal) {
    options.portalCapture(output.width, output.height, picture->data());
  } else {
    CaptureScreen(*connection_, picture->data());
  }
  picture_ = std::move(picture);
}

// The overlay goes before the connection it lives on.
WaylandScreen::~WaylandScreen() { overlay_.reset(); }

std::unique_ptr<ScreenPicture> WaylandScreen::capture() {
  // Read again now, the screen would show the game's own overlay.
  if (picture_ == nullptr) throw WaylandError("the screen is read once, at the start, and was handed over already");
  return std::move(picture_);
}

int WaylandScreen::desktopScale() const { return std::max(connection_->output().scale, 1); }

void WaylandScreen::put(const PixelRect& area, const Pixel* pixels) {
  if (!outputChanged_.empty()) return;
  // Made only now, so that the capture at the start saw nothing of ours.
  if (overlay_ == nullptr) overlay_ = std::make_unique<LayerOverlay>(*connection_);
  overlay_->put(area.x, area.y, area.w, area.h, pixels);
}

// The game's pixels are in a surface of its own on the overlay layer, above
// every window: another program's drawing goes beneath it, and the compositor
// shows the overlay's buffers as they were given. Nothing put is ever lost.
std::vector<PixelRect> WaylandScreen::drawnByOthers() { return {}; }

void WaylandScreen::endBatch() {
  // Checked before the commit as well: a removed output's overlay is closed,
  // and the commit would tell only that.
  endIfOutputChanged();
  if (overlay_ != nullptr) overlay_->commit();
  connection_->dispatchPending();
  endIfOutputChanged();
}

int WaylandScreen::connectionFd() const { return wl_display_get_fd(connection_->display()); }

ScreenNews WaylandScreen::news() {
  connection_->dispatchPending();
  return {.redo = !outputChanged_.empty() || !connection_->outputChange().empty() ||
                  (overlay_ != nullptr && (overlay_->closed() || !overlay_->resized().empty())),
          .drawnByOthers = {}};
}

void WaylandScreen::endIfOutputChanged() {
  if (outputChanged_.empty()) {
    // The output's own events tell what changed; the overlay's new size tells
    // it where they are not sent.
    std::string change = connection_->outputChange();
    if (change.empty() && overlay_ != nullptr && !overlay_->resized().empty()) {
      change = "the overlay's size " + overlay_->resized();
    }
    if (change.empty()) return;
    const std::string& name = connection_->output().name;
    outputChanged_ = (name.empty() ? std::string("the screen's output") : "the output " + Printable(name)) +
                     " changed while playing (" + change + "); deskdig plays on the screen as it was when it started";
    removeOverlay();
  }
  throw WaylandOutputChanged(outputChanged_);
}

void WaylandScreen::removeOverlay() {
  overlay_.reset();
  connection_->flush();
}

}  // namespace deskdig
