// Our own connection to the Wayland compositor, the globals the back end binds,
// and the one output that is the game's screen.
//
// The screen is chosen before anything else: the output of the name asked for,
// or, with none asked for, the first the compositor announces. Its name comes
// from wl_output (version 4) or, from compositors older than that, xdg-output.
// Events are read once per game tick without ever blocking; only the start (the
// globals, the outputs' modes and names, the screen read) waits, and never
// longer than a deadline. After the start the chosen output is watched: a new
// mode, transform or scale, or its removal, is noted for the back end to end
// the play on (the game's picture of the screen no longer fits it).
// No Wayland header here: users see the protocol objects as opaque pointers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/wayland/desktop_picture.h"

struct wl_display;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;

namespace deskdig {

struct WaylandOutput {
  wl_output* output = nullptr;
  std::string name;  // as the compositor calls it (wl_output v4 or xdg-output), or ""
  int modeWidth = 0, modeHeight = 0;  // the current mode, as the hardware scans it out
  int width = 0, height = 0;          // the same after the transform: the screen in pixels
  std::int32_t transform = 0;         // wl_output_transform
  std::int32_t scale = 1;
};

class WaylandConnection {
 public:
  // `displayName` nullptr: $WAYLAND_DISPLAY (or wayland-0). `outputName` ""
  // chooses the first output. Throws WaylandError with one line when there is
  // no compositor, no output, no output of that name (the line names those
  // there are) or no layer-shell (the screen may be read some other way than
  // screencopy).
  explicit WaylandConnection(const char* displayName = nullptr,
                             std::chrono::milliseconds deadline = std::chrono::seconds(5),
                             const std::string& outputName = "");
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  std::uint32_t compositorVersion() const { return compositorVersion_; }
  wl_shm* shm() const { return shm_; }
  wp_viewporter* viewporter() const { return viewporter_; }  // nullptr when not offered
  zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
  zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }  // nullptr when not offered
  // The chosen output as it was at the start.
  const WaylandOutput& output() const { return output_; }
  // Where it was in the desktop's layout at the start, among all outputs.
  const OutputPlace& place() const { return place_; }
  // What changed on the chosen output since the start ("its scale 1 -> 2",
  // "it was removed"), "" while nothing did. Known after the events that told
  // it were read (dispatchPending).
  const std::string& outputChange() const { return outputChange_; }
  // The socket's name as messages show it, control characters escaped.
  const std::string& displayName() const { return displayName_; }

  // Once per tick: sends what is queued, reads what arrived, runs the handlers.
  // Never blocks. Throws WaylandConnectionLost when the connection is gone.
  void dispatchPending();
  // Sends what is queued without waiting; a full socket keeps the rest for the
  // next call. Throws WaylandConnectionLost.
  void flush();
  // Reads and handles events until `done()` holds. Throws WaylandError naming
  // `what` when the compositor has not answered within the deadline.
  void waitUntil(const std::function<bool()>& done, const char* what);
  // Waits until the compositor has handled everything sent so far.
  void roundtrip(const char* what);

 private:
  struct Registry;
  struct Announced;
  void bindGlobals(const std::string& outputName);
  void chooseOutput(const std::string& outputName);
  bool chosen() const;
  void close();
  // Throws WaylandConnectionLost when the library has seen the connection end,
  // or when `cause` (an errno of ours) says it has.
  void throwIfLost(int cause = 0);
  void readEvents(int timeoutMs);

  std::string displayName_;
  std::chrono::milliseconds deadline_;
  wl_display* display_ = nullptr;
  std::unique_ptr<Registry> registry_;
  wl_compositor* compositor_ = nullptr;
  std::uint32_t compositorVersion_ = 0;
  wl_shm* shm_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zwlr_screencopy_manager_v1* screencopy_ = nullptr;
  WaylandOutput output_;
  OutputPlace place_;
  std::string outputChange_;
};

}  // namespace deskdig
