// Wayland back end: the screen is one output of a wlroots-style compositor,
// read once at the start; the game draws in an overlay above every window.
//
// Implemented: [x] size: the output chosen by its name, or the first
//                  announced, in physical pixels, turned as the output is;
//                  its integer scale told (desktopScale)
//              [x] capture: the output read once, at construction, before
//                  anything of ours is on the screen (the overlay comes at the
//                  first put), through wlr-screencopy, or where the compositor
//                  offers none through the reader the entry hands in (the
//                  desktop portal, which needs Qt); handed to the port whole,
//                  without a copy, the one time it asks
//              [x] XRGB/ARGB/XBGR/ABGR screen reads, rows top or bottom first
//              [x] put: into a click-through wlr-layer-shell overlay, made at
//                  the first put; restored pixels see-through
//              [x] drawnByOthers: never anything (the overlay keeps what it
//                  was given, above every window)
//              [x] endBatch: at most one commit, damage only where pixels
//                  changed, none when nothing did, never waiting on the
//                  compositor; a lost connection thrown as WaylandConnectionLost
//              [x] one clear line for a compositor it cannot use (no layer-shell:
//                  GNOME Shell, weston; no screencopy), for an output name no
//                  output has, and for a lost connection
//              [x] an output that changes while playing (mode, transform,
//                  scale, removed): the overlay goes and endBatch throws
//                  WaylandOutputChanged, one line naming what changed
// Not implemented: reading the screen again after the start (the game never
//              does); following a change of the output (the game's picture
//              of the screen would no longer fit it).
// Keys come from the window shell, as elsewhere (port/key_table.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/capture_choice.h"
#include "platform/wayland/desktop_picture.h"
#include "platform/wayland/wayland_error.h"
#include "port/screen_backend.h"

namespace deskdig {

class LayerOverlay;
class WaylandConnection;

// Another way to read the screen: writes width x height pixels, 0x00bbggrr,
// row by row, or throws an exception with one line.
using ScreenReader = std::function<void(int width, int height, Pixel* picture)>;
// The same for a reader of the whole desktop (the desktop portal), told where
// the game's output is in it: writes place.width x place.height pixels.
using OutputReader = std::function<void(const OutputPlace& place, Pixel* picture)>;

struct WaylandOptions {
  const char* displayName = nullptr;  // nullptr: $WAYLAND_DISPLAY
  // The output the game plays on, by the name the compositor gives it (sway:
  // `swaymsg -t get_outputs`); empty: the first output announced.
  std::string output{};
  // The longest the start waits for the compositor (globals, the screen read).
  std::chrono::milliseconds deadline{5000};
  CaptureWay capture = CaptureWay::Automatic;
  // Reads the screen where screencopy is not used; empty: none to fall back on.
  // The first of the two given is used; only portalOutputCapture reads an
  // output other than the only one.
  OutputReader portalOutputCapture{};
  ScreenReader portalCapture{};
};

class WaylandScreen : public ScreenBackend {
 public:
  // Connects, chooses the output and reads it. Throws WaylandError (one line),
  // for an output name no output has naming the outputs there are.
  explicit WaylandScreen(const WaylandOptions& options = {});
  ~WaylandScreen() override;

  PixelSize size() const override { return size_; }
  // The output's integer scale (wl_output.scale) at the start, at least 1.
  // Everything here stays in physical pixels; this only tells how large the
  // desktop draws things.
  int desktopScale() const;
  // The picture read at construction, handed over: a second call throws
  // WaylandError. The picture holds its own pixels and may outlive the back end.
  std::unique_ptr<ScreenPicture> capture() override;
  void put(const PixelRect& area, const Pixel* pixels) override;
  std::vector<PixelRect> drawnByOthers() override;
  // The overlay's commit, then the connection's queue sent and its events read
  // without waiting. Throws WaylandConnectionLost when the compositor is gone,
  // and WaylandOutputChanged (a WaylandConnectionLost) when the output changed
  // since the start, after taking the overlay away; from then on put() draws
  // nothing and every endBatch() throws the same.
  void endBatch() override;

  // For a shell that sleeps while the game changes nothing: the connection,
  // readable when the compositor has said something, and whether what it said
  // calls for the next batch (the output changed, the overlay was closed).
  // The overlay keeps what it was given, so nobody's drawing is news. Reads
  // without waiting; throws WaylandConnectionLost as endBatch() does.
  int connectionFd() const;
  ScreenNews news() override;

  // The game has ended: the overlay goes, and nothing of the game stays shown.
  void removeOverlay();

  WaylandConnection& connection() { return *connection_; }
  // nullptr until the first drawing.
  LayerOverlay* overlay() { return overlay_.get(); }

 private:
  // Throws WaylandOutputChanged, the overlay taken away first, once the
  // output changed.
  void endIfOutputChanged();

  std::unique_ptr<WaylandConnection> connection_;
  PixelSize size_;
  std::unique_ptr<ScreenPicture> picture_;  // until capture() hands it over
  std::unique_ptr<LayerOverlay> overlay_;
  std::string outputChanged_;  // the line thrown once the output changed
};

}  // namespace deskdig
