// The game's drawing on Wayland: a layer-shell surface on the overlay layer of
// the game's output, covering it whole, above every window, taking no clicks
// and no keys, transparent wherever the game has not drawn.
//
// Two buffers in physical pixels (the output's mode size, turned), scaled to
// the surface's logical size by the viewporter (or an integer buffer scale).
// A commit never waits on the compositor: while it holds the buffer committed
// last, the drawing goes into the other one, first brought up to date with
// what changed since it was last current; while it holds both, the drawing
// waits in memory for a release, read at a later tick. Each commit damages only
// what changed, and nothing changed means no commit at all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/damage_region.h"
#include "port/screen_backend.h"

struct wl_surface;
struct wp_viewport;
struct zwlr_layer_surface_v1;

namespace deskdig {

class ShmBuffer;
class WaylandConnection;

class LayerOverlay {
 public:
  // Throws WaylandError when the buffers cannot be made.
  explicit LayerOverlay(WaylandConnection& connection);
  // The surface goes from the screen: layer surface, surface, buffers, then a flush.
  ~LayerOverlay();
  LayerOverlay(const LayerOverlay&) = delete;
  LayerOverlay& operator=(const LayerOverlay&) = delete;

  // h rows of w values (inside the output): 0x00bbggrr, opaque, or with
  // kRestored set, see-through.
  void put(int x, int y, int w, int h, const std::uint32_t* pixels);
  // Sends what changed since the last commit, if anything did, in at most one
  // commit; true when one was sent. Throws WaylandConnectionLost when the
  // compositor has closed the overlay (its output went away).
  bool commit();

  // "" while the compositor keeps the overlay at the size it first gave it,
  // else the two sizes ("320x200 -> 160x100", in the output's logical units):
  // the output changed under it.
  std::string resized() const;
  // The compositor closed the overlay; the next commit() throws.
  bool closed() const { return closed_; }

  // For measurements: the two buffers.
  const ShmBuffer& buffer(int index) const { return *slots_[static_cast<std::size_t>(index)].buffer; }

 private:
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    DamageRegion stale;  // where it lacks the latest picture
  };
  struct Waiting {
    PixelRect area;
    std::vector<std::uint32_t> pixels;
  };

  static void OnConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                          std::uint32_t height);
  static void OnClosed(void* data, zwlr_layer_surface_v1* surface);

  bool makeCurrentWritable();
  void write(const PixelRect& area, const std::uint32_t* pixels);
  void writeWaiting();

  WaylandConnection& connection_;
  wl_surface* surface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  zwlr_layer_surface_v1* layerSurface_ = nullptr;
  std::array<Slot, 2> slots_;
  std::size_t current_ = 0;   // the buffer with the latest picture
  DamageRegion sinceCommit_;
  std::vector<Waiting> waiting_;
  bool configured_ = false;
  std::uint32_t logicalWidth_ = 0, logicalHeight_ = 0;
  std::uint32_t firstWidth_ = 0, firstHeight_ = 0;
  bool sizeChanged_ = false;  // a new logical size waits for a commit
  bool closed_ = false;
};

}  // namespace deskdig
