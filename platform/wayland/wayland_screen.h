// Wayland back end: the screen is one output of a wlroots-style compositor,
// read once at the start; the game draws in an overlay above every window.
//
// Implemented: [x] the output chosen first: the only one, or the first announced
//              [x] the screen in physical pixels, turned as the output is
//              [x] the capture read once through wlr-screencopy, before anything
//                  of ours is on the screen (the overlay comes at the first drawing);
//                  where the compositor offers none, through the reader the
//                  entry hands in (the desktop portal, which needs Qt)
//              [x] XRGB/ARGB/XBGR/ABGR screen reads, rows top or bottom first
//              [x] drawing in a click-through wlr-layer-shell overlay: restored
//                  pixels see-through, damage only where pixels changed, no
//                  commit when nothing did, never waiting on the compositor
//              [x] one clear line for a compositor it cannot use (no layer-shell:
//                  GNOME Shell, weston; no screencopy) and for a lost connection
// Not implemented: reading the screen again after the start (the game never
//              does); outputs other than the first; following a mode change.
// Keys come from the window shell, as elsewhere (port/key_table.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/wayland/capture_choice.h"
#include "platform/wayland/pixel_surface.h"
#include "platform/wayland/wayland_error.h"
#include "port/screen_backend.h"

namespace deskdig {

class LayerOverlay;
class WaylandConnection;

// Another way to read the screen: writes width x height pixels, 0x00bbggrr,
// row by row, or throws an exception with one line.
using ScreenReader = std::function<void(int width, int height, Pixel* picture)>;

struct WaylandOptions {
  const char* displayName = nullptr;  // nullptr: $WAYLAND_DISPLAY
  // The longest the start waits for the compositor (globals, the screen read).
  std::chrono::milliseconds deadline{5000};
  CaptureWay capture = CaptureWay::Automatic;
  // Reads the screen where screencopy is not used; empty: none to fall back on.
  ScreenReader portalCapture{};
};

class WaylandScreen : public ScreenBackend {
 public:
  // Connects, chooses the output and reads it. Throws WaylandError (one line).
  explicit WaylandScreen(const WaylandOptions& options = {});
  ~WaylandScreen() override;

  Surface& screen() override { return *screen_; }
  std::unique_ptr<Surface> createSurface(int width, int height) override;
  void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) override;
  void fillWhite(Surface& dst, int x, int y, int w, int h) override;
  Pixel pixel(Surface& surface, int x, int y) override;
  void putScreen(const PixelRect& area, const Pixel* pixels) override;
  // The overlay's commit, then the connection's queue sent and its events read
  // without waiting. Throws WaylandConnectionLost when the compositor is gone.
  void flush() override;

  // The game has ended: the overlay goes, and nothing of the game stays shown.
  void removeOverlay();

  WaylandConnection& connection() { return *connection_; }
  // nullptr until the first drawing.
  LayerOverlay* overlay() { return overlay_.get(); }

 private:
  Pixel shown(int x, int y);

  std::unique_ptr<WaylandConnection> connection_;
  std::unique_ptr<PixelSurface> screen_;  // what the screen showed at the start
  // The bitmaps alive, shared with each so that it can leave the set even
  // after the back end has gone.
  std::shared_ptr<std::unordered_set<PixelSurface*>> alive_;
  // The bitmap that took the screen's picture over (the world snapshot), where
  // the screen's later reads come from; nullptr while the screen holds it.
  PixelSurface* pictureHolder_ = nullptr;
  std::unique_ptr<LayerOverlay> overlay_;
};

}  // namespace deskdig
