/*
 * Draws into two shared-memory buffers shown by a layer surface that covers the whole output. put
 * writes into whichever buffer the compositor does not hold. Each change is noted both for the
 * next commit and as stale in the other buffer, and when both buffers are held, drawings queue in
 * their order. commit first drains that queue, then attaches and damages only the changed
 * rectangles. OnConfigure and OnClosed arrive through the surface's listener and set the size and
 * closed state that commit reads.
 */
#include "platform/wayland/layer_overlay.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/common/printable.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_error.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace deskdig {

namespace {

constexpr std::uint32_t kTransparent = 0;

// ARGB8888, premultiplied: see-through is all zero, opaque needs no multiply.
std::uint32_t ToArgb(std::uint32_t value) {
  // A see-through value becomes all zero, which premultiplied ARGB shows as fully transparent.
  if ((value & kRestored) != 0) return kTransparent;
  // Swaps red and blue and adds full alpha; 0x00112233 becomes 0xFF332211.
  return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

}  // namespace

LayerOverlay::LayerOverlay(WaylandConnection& connection) : connection_(connection) {
  const WaylandOutput& output = connection.output();
  for (Slot& slot : slots_) {
    // Four bytes per ARGB8888 pixel with rows packed, each buffer is the output's full size in
    // physical pixels.
    slot.buffer = std::make_unique<ShmBuffer>(connection.shm(), output.width, output.height, output.width * 4,
                                              WL_SHM_FORMAT_ARGB8888);
  }
  surface_ = wl_compositor_create_surface(connection.compositor());
  // Nothing in the input region: every click goes to the windows beneath.
  wl_region* nowhere = wl_compositor_create_region(connection.compositor());
  wl_surface_set_input_region(surface_, nowhere);
  wl_region_destroy(nowhere);
  // With a viewport, OnConfigure sets the destination to the logical size, so the physical-pixel
  // buffer is scaled down to fit. Without one, only an integer buffer scale is available, and it
  // is set only when above 1.
  if (connection.viewporter() != nullptr) {
    viewport_ = wp_viewporter_get_viewport(connection.viewporter(), surface_);
  } else if (output.scale > 1) {
    wl_surface_set_buffer_scale(surface_, output.scale);
  }
  layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), surface_, output.output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "deskdig");
  static constexpr zwlr_layer_surface_v1_listener kListener{OnConfigure, OnClosed};
  zwlr_layer_surface_v1_add_listener(layerSurface_, &kListener, this);
  // A size of 0 x 0 with all four edges anchored leaves the size to the compositor, which reports
  // it in OnConfigure.
  zwlr_layer_surface_v1_set_size(layerSurface_, 0, 0);
  zwlr_layer_surface_v1_set_anchor(layerSurface_,
                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);  // over panels too, moving nothing
  zwlr_layer_surface_v1_set_keyboard_interactivity(layerSurface_,
                                                   ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  // The first commit, with no buffer, asks for the size; it goes out with the
  // next flush and the answer is read at a later tick, never waited for.
  wl_surface_commit(surface_);
}

LayerOverlay::~LayerOverlay() {
  zwlr_layer_surface_v1_destroy(layerSurface_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  wl_surface_destroy(surface_);
  for (Slot& slot : slots_) slot.buffer.reset();
  try {
    // The flush sends the destroy requests at once. A lost connection is swallowed here because a
    // destructor must not throw.
    connection_.flush();
  } catch (const WaylandError&) {
    // The connection is gone, and the surface with it.
  }
}

void LayerOverlay::OnConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                               std::uint32_t height) {
  auto& self = *static_cast<LayerOverlay*>(data);
  // Every configure is acknowledged, including those whose size is unchanged.
  zwlr_layer_surface_v1_ack_configure(surface, serial);
  // A zero size means the compositor leaves the choice to the client, so the destination is left
  // as it was.
  if (self.viewport_ != nullptr && width > 0 && height > 0) {
    wp_viewport_set_destination(self.viewport_, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  }
  // The first size goes with the first picture; a new one needs a commit of its own.
  const bool newSize = width != self.logicalWidth_ || height != self.logicalHeight_;
  // The OR keeps a change that no commit has carried yet; the first configure never sets the flag.
  self.sizeChanged_ = self.sizeChanged_ || (self.configured_ && newSize);
  self.logicalWidth_ = width;
  self.logicalHeight_ = height;
  if (!self.configured_) {
    self.firstWidth_ = width;
    self.firstHeight_ = height;
  }
  self.configured_ = true;
}

std::string LayerOverlay::resized() const {
  // The comparison is with the first size, not the previous one, so a size that changes and then
  // returns reports nothing.
  if (logicalWidth_ == firstWidth_ && logicalHeight_ == firstHeight_) return "";
  return std::to_string(firstWidth_) + "x" + std::to_string(firstHeight_) + " -> " + std::to_string(logicalWidth_) +
         "x" + std::to_string(logicalHeight_);
}

void LayerOverlay::OnClosed(void* data, zwlr_layer_surface_v1*) { static_cast<LayerOverlay*>(data)->closed_ = true; }

bool LayerOverlay::makeCurrentWritable() {
  // Writing goes straight into the current buffer when the compositor does not hold it.
  if (!slots_[current_].buffer->busy()) return true;
  // With two slots, 1 - current_ always names the other one.
  const std::size_t other = 1 - current_;
  Slot& next = slots_[other];
  if (next.buffer->busy()) return false;
  const ShmBuffer& from = *slots_[current_].buffer;
  // Only the rectangles the other buffer missed are copied from the latest picture, so it matches
  // before it becomes current.
  for (const PixelRect& area : next.stale.rects()) {
    for (int row = area.y; row < area.y + area.h; ++row) {
      std::copy_n(from.row(row) + area.x, area.w, next.buffer->row(row) + area.x);
    }
  }
  next.stale.clear();
  current_ = other;
  return true;
}

void LayerOverlay::write(const PixelRect& area, const std::uint32_t* pixels) {
  ShmBuffer& buffer = *slots_[current_].buffer;
  // top stays -1 until a pixel differs, which marks that nothing changed.
  int left = std::numeric_limits<int>::max(), right = -1, top = -1, bottom = -1;
  for (int row = 0; row < area.h; ++row) {
    std::uint32_t* to = buffer.row(area.y + row) + area.x;
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row) * area.w;
    for (int column = 0; column < area.w; ++column) {
      const std::uint32_t value = ToArgb(from[column]);
      // A pixel already holding its value is skipped, so redrawing an unchanged picture adds no
      // damage.
      if (to[column] == value) continue;
      to[column] = value;
      left = std::min(left, column);
      right = std::max(right, column);
      if (top < 0) top = row;
      bottom = row;
    }
  }
  if (top < 0) return;
  // This is the bounding box of the changed pixels. Changes at column 3 row 2 and column 7 row 5
  // of an area at (100,50) give {103,52,5,4}.
  const PixelRect changed{area.x + left, area.y + top, right - left + 1, bottom - top + 1};
  sinceCommit_.add(changed);
  // Marking the other buffer stale makes makeCurrentWritable copy these pixels into it before it
  // is drawn into.
  slots_[1 - current_].stale.add(changed);
}

void LayerOverlay::put(int x, int y, int w, int h, const std::uint32_t* pixels) {
  const PixelRect area{x, y, w, h};
  if (area.empty()) return;
  // The queue is checked first, so a new drawing never overtakes an older one still waiting.
  if (waiting_.empty() && makeCurrentWritable()) {
    write(area, pixels);
    return;
  }
  // Both buffers are the compositor's for now; order matters, so once one
  // drawing waits, every later one waits behind it.
  waiting_.push_back({area, std::vector<std::uint32_t>(pixels, pixels + static_cast<std::ptrdiff_t>(w) * h)});
}

void LayerOverlay::writeWaiting() {
  if (waiting_.empty() || !makeCurrentWritable()) return;
  // No commit happens between these writes, so the buffer found writable stays writable for all of
  // them.
  for (const Waiting& drawing : waiting_) write(drawing.area, drawing.pixels.data());
  waiting_.clear();
}

bool LayerOverlay::commit() {
  if (closed_) {
    throw WaylandConnectionLost("the compositor closed deskdig's overlay (was the screen " +
                                Printable(connection_.output().name) + " removed?)");
  }
  writeWaiting();
  // Until the first configure, drawings stay in the buffer and in sinceCommit_, so the first
  // commit carries them together with the first size.
  if (!configured_) return false;
  // If only the size changed, the commit goes out without a new attach or damage.
  if (sinceCommit_.empty() && !sizeChanged_) return false;
  if (!sinceCommit_.empty()) {
    // Drawing went only into a buffer the compositor does not hold.
    ShmBuffer& buffer = *slots_[current_].buffer;
    wl_surface_attach(surface_, buffer.buffer(), 0, 0);
    if (connection_.compositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      for (const PixelRect& area : sinceCommit_.rects()) wl_surface_damage_buffer(surface_, area.x, area.y, area.w, area.h);
    } else {
      // Older compositors take damage in surface coordinates only, so the whole surface is
      // damaged.
      wl_surface_damage(surface_, 0, 0, std::numeric_limits<std::int32_t>::max(),
                        std::numeric_limits<std::int32_t>::max());
    }
    // The buffer counts as held from here, so the next put switches to the other one.
    buffer.markCommitted();
    sinceCommit_.clear();
  }
  wl_surface_commit(surface_);
  sizeChanged_ = false;
  return true;
}

}  // namespace deskdig
