/*
 * Owns the connection to the compositor: it binds the globals deskdig uses, learns each announced
 * output, chooses one of them, and reads events within a deadline. The constructor connects; then
 * bindGlobals runs two round trips, the first for the registry's globals and the second for the
 * outputs' and xdg-output's events, and chooseOutput keeps only the chosen output bound and
 * watched. After that, the listeners record the first change to that output in outputChange_.
 * readEvents is the one place where events are read and dispatched; waitUntil and roundtrip build
 * on it, and throwIfLost turns a dead connection into WaylandConnectionLost.
 */
#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/common/printable.h"
#include "platform/wayland/library_log.h"
#include "platform/wayland/wayland_error.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace deskdig {

namespace {

// The name a failure message gives the compositor's socket, as the library
// would look it up, escaped: it comes from the environment.
std::string ShownSocketName(const char* displayName) {
  // An explicit name comes first, then WAYLAND_DISPLAY, then the library's default, so the message
  // names the socket that was actually tried.
  if (displayName != nullptr) return Printable(displayName);
  if (const char* fromEnvironment = std::getenv("WAYLAND_DISPLAY")) return Printable(fromEnvironment);
  return "wayland-0";
}

// The version to bind is never above what the compositor offers nor above what this code handles:
// an offer of 5 where 4 is wanted binds 4.
std::uint32_t Lower(std::uint32_t offered, std::uint32_t wanted) { return std::min(offered, wanted); }

// Turned by 90 or 270 degrees, flipped or not, the mode is shown on its side, so width and height
// trade places.
bool Swaps(std::int32_t transform) {
  return transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
         transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

const char* TransformName(std::int32_t transform) {
  static constexpr const char* kNames[] = {"normal",  "90",         "180",         "270",
                                           "flipped", "flipped-90", "flipped-180", "flipped-270"};
  // Transforms 0 to 7 in wl_output's order; any other value is shown as "unknown".
  return transform >= 0 && transform < 8 ? kNames[transform] : "unknown";
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

// One output the compositor announced. Listeners run inside libwayland's C
// frames, so they only note what arrived; the checks that throw come after the
// round trip, or, once the play has started, at the back end's next tick.
struct WaylandConnection::Announced {
  Announced(WaylandConnection& owner, std::uint32_t registryName, std::uint32_t boundVersion)
      : connection(owner), global(registryName), version(boundVersion) {}
  Announced(const Announced&) = delete;
  Announced& operator=(const Announced&) = delete;

  WaylandConnection& connection;
  std::uint32_t global;  // the registry's name for it
  std::uint32_t version;
  wl_output* output = nullptr;
  zxdg_output_v1* described = nullptr;  // for the name, where wl_output is older than version 4
  std::string outputName, xdgName;
  int x = 0, y = 0;  // in the layout, as wl_output tells it
  LayoutRect logical;  // as xdg-output tells it, where it does
  bool logicalSeen = false;
  int modeWidth = 0, modeHeight = 0;
  std::int32_t transform = 0;
  std::int32_t scale = 1;
  bool modeSeen = false;
  bool watched = false;  // the chosen one, once the play has started

  // wl_output's own name is preferred, then xdg-output's; empty when neither gave one.
  const std::string& name() const { return outputName.empty() ? xdgName : outputName; }
  // A 1920x1080 mode with transform 90 is shown 1080 wide and 1920 high.
  int shownWidth() const { return Swaps(transform) ? modeHeight : modeWidth; }
  int shownHeight() const { return Swaps(transform) ? modeWidth : modeHeight; }
  // Its place in the layout: xdg-output's, or worked out from its pixels and scale.
  LayoutRect place() const {
    if (logicalSeen) return logical;
    // A scale of 0 or less counts as 1, so there is no division by zero; a 2560x1440 mode at scale
    // 2, untransformed, takes 1280x720 layout units at its wl_output position.
    const int by = std::max(scale, 1);
    return {x, y, shownWidth() / by, shownHeight() / by};
  }

  // Compared with the output as the play started, once the compositor has
  // told a whole new state (done), or each event where it never tells that.
  void noteChanges() {
    // Only the chosen output is compared, and only the first change is kept: once outputChange_
    // holds text, later changes leave it as it is.
    if (!watched || !connection.outputChange_.empty()) return;
    const WaylandOutput& atStart = connection.output_;
    std::string what;
    const auto add = [&](const std::string& change) { what += (what.empty() ? "" : "; ") + change; };
    if (modeWidth != atStart.modeWidth || modeHeight != atStart.modeHeight) {
      add("its mode " + SizeText(atStart.modeWidth, atStart.modeHeight) + " -> " + SizeText(modeWidth, modeHeight));
    }
    if (transform != atStart.transform) {
      add(std::string("its transform ") + TransformName(atStart.transform) + " -> " + TransformName(transform));
    }
    // Compared with the scale as chooseOutput stored it, raised to at least 1.
    if (std::max(scale, 1) != atStart.scale) {
      add("its scale " + std::to_string(atStart.scale) + " -> " + std::to_string(scale));
    }
    // Empty when nothing differs, so a done that repeats the same state records no change.
    connection.outputChange_ = what;
  }
  void noteUnlessDoneFollows() {
    // Before done existed in wl_output, no event marks the end of a state, so each event is
    // compared at once.
    if (version < WL_OUTPUT_DONE_SINCE_VERSION) noteChanges();
  }

  static Announced& Of(void* data) { return *static_cast<Announced*>(data); }
  static void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t transform) {
    Of(data).x = x;
    Of(data).y = y;
    Of(data).transform = transform;
    Of(data).noteUnlessDoneFollows();
  }
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                   std::int32_t) {
    // Only the current mode counts; the other modes the output can take arrive too and are
    // skipped.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    Announced& self = Of(data);
    self.modeWidth = width;
    self.modeHeight = height;
    self.modeSeen = true;
    self.noteUnlessDoneFollows();
  }
  static void Done(void* data, wl_output*) { Of(data).noteChanges(); }
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    Of(data).scale = factor;
    Of(data).noteUnlessDoneFollows();
  }
  static void Name(void* data, wl_output*, const char* name) { Of(data).outputName = name; }
  static void Description(void*, wl_output*, const char*) {}

  static void XdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    Of(data).logical.x = x;
    Of(data).logical.y = y;
  }
  static void XdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    Of(data).logical.width = width;
    Of(data).logical.height = height;
    // Only the size marks the xdg place as seen; from then on place() uses logical instead of
    // working it out from the mode and the scale.
    Of(data).logicalSeen = true;
  }
  // Values are used as they arrive, so the end of a batch needs no handling.
  static void XdgDone(void*, zxdg_output_v1*) {}
  static void XdgName(void* data, zxdg_output_v1*, const char* name) { Of(data).xdgName = name; }
  static void XdgDescription(void*, zxdg_output_v1*, const char*) {}

  static constexpr wl_output_listener kListener{Geometry, Mode, Done, Scale, Name, Description};
  static constexpr zxdg_output_v1_listener kXdgListener{XdgPosition, XdgSize, XdgDone, XdgName, XdgDescription};

  ~Announced() {
    if (described != nullptr) zxdg_output_v1_destroy(described);
    if (output == nullptr) return;
    // From the version with release, the compositor is told too; older outputs can only have their
    // local proxy destroyed.
    if (version >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output);
    } else {
      wl_output_destroy(output);
    }
  }
};

// Listens to the registry and holds what binding needs beyond the connection's own fields: the
// xdg-output manager and the announced outputs.
struct WaylandConnection::Registry {
  explicit Registry(WaylandConnection& owner) : connection(owner) {}
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  WaylandConnection& connection;
  wl_registry* registry = nullptr;
  zxdg_output_manager_v1* xdgOutputs = nullptr;
  // Every output, in the order announced, until one is chosen; then that one.
  std::vector<std::unique_ptr<Announced>> outputs;

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto& self = *static_cast<Registry*>(data);
    WaylandConnection& c = self.connection;
    const std::string_view which = interface;
    // Each kind is bound once: a second global of a kind already bound is ignored, so the first
    // one announced is kept.
    if (which == wl_compositor_interface.name && c.compositor_ == nullptr) {
      c.compositorVersion_ = Lower(version, 4);
      c.compositor_ = static_cast<wl_compositor*>(
          wl_registry_bind(registry, name, &wl_compositor_interface, c.compositorVersion_));
    } else if (which == wl_shm_interface.name && c.shm_ == nullptr) {
      c.shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (which == wp_viewporter_interface.name && c.viewporter_ == nullptr) {
      c.viewporter_ = static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
    } else if (which == zwlr_layer_shell_v1_interface.name && c.layerShell_ == nullptr) {
      c.layerShell_ = static_cast<zwlr_layer_shell_v1*>(
          wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, Lower(version, 4)));
    } else if (which == zwlr_screencopy_manager_v1_interface.name && c.screencopy_ == nullptr) {
      c.screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, Lower(version, 3)));
    } else if (which == zxdg_output_manager_v1_interface.name && self.xdgOutputs == nullptr &&
               version >= ZXDG_OUTPUT_V1_NAME_SINCE_VERSION) {
      // Only a manager that gives names is bound; without one, outputs rely on wl_output's own
      // name and their place is worked out from mode and scale.
      self.xdgOutputs = static_cast<zxdg_output_manager_v1*>(
          wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, Lower(version, 3)));
    } else if (which == wl_output_interface.name && !c.chosen()) {
      // Outputs announced after the choice are never bound.
      auto output = std::make_unique<Announced>(c, name, Lower(version, 4));
      // The listener is added before the next round trip, which brings the output's geometry, mode
      // and name.
      output->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, output->version));
      wl_output_add_listener(output->output, &Announced::kListener, output.get());
      self.outputs.push_back(std::move(output));
    }
  }
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto& self = *static_cast<Registry*>(data);
    for (const auto& output : self.outputs) {
      // Only the removal of the watched output is noted; removing any other global changes
      // nothing.
      if (output->global == name && output->watched && self.connection.outputChange_.empty()) {
        self.connection.outputChange_ = "it was removed";
      }
    }
  }

  static constexpr wl_registry_listener kListener{Global, GlobalRemove};

  ~Registry() {
    // The outputs are released first, then the xdg-output manager and the registry they came
    // through.
    outputs.clear();
    if (xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs);
    if (registry != nullptr) wl_registry_destroy(registry);
  }
};

WaylandConnection::WaylandConnection(const char* displayName, std::chrono::milliseconds deadline,
                                     const std::string& outputName)
    : displayName_(ShownSocketName(displayName)), deadline_(deadline) {
  RouteWaylandLibraryLog();
  {
    const QuietWaylandLibrary quiet;  // a failure is told in our line below
    display_ = wl_display_connect(displayName);
  }
  if (display_ == nullptr) {
    const std::string cause = std::strerror(errno);
    // An absolute display name is a socket path; only a relative one is looked up under
    // XDG_RUNTIME_DIR, so only then is a missing XDG_RUNTIME_DIR named.
    const bool relative = displayName_.front() != '/';
    throw WaylandError("cannot connect to a Wayland compositor at WAYLAND_DISPLAY=" + displayName_ + " (" + cause +
                       (relative && std::getenv("XDG_RUNTIME_DIR") == nullptr ? "; XDG_RUNTIME_DIR is not set" : "") +
                       ")");
  }
  // The display is already open, and a constructor that throws gets no destructor call, so close()
  // undoes here whatever bindGlobals had bound.
  try {
    bindGlobals(outputName);
  } catch (...) {
    close();
    throw;
  }
}

void WaylandConnection::bindGlobals(const std::string& outputName) {
  // The listener is in place before the first round trip, so every global announced in reply to
  // the registry request reaches Global.
  registry_ = std::make_unique<Registry>(*this);
  registry_->registry = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_->registry, &Registry::kListener, registry_.get());
  roundtrip("the list of globals");
  // The manager may come after the outputs in the list: asked for each now,
  // for the names older outputs do not give and for the layout.
  if (registry_->xdgOutputs != nullptr) {
    // Every announced output gets its xdg-output object now, because the manager may have been
    // announced after the outputs.
    for (const auto& output : registry_->outputs) {
      output->described = zxdg_output_manager_v1_get_xdg_output(registry_->xdgOutputs, output->output);
      zxdg_output_v1_add_listener(output->described, &Announced::kXdgListener, output.get());
    }
  }
  roundtrip("the outputs' modes");  // the outputs' own events follow their binding
  // Chosen before the globals are checked, so an output that is missing or wrongly named is
  // reported first.
  chooseOutput(outputName);

  if (layerShell_ == nullptr) {
    throw WaylandError(
        "the compositor offers no wlr-layer-shell (GNOME Shell and weston do not); deskdig works in an X11 "
        "session (on GNOME: \"GNOME on Xorg\", chosen at the login screen) or on a desktop with layer-shell such "
        "as KDE Plasma, sway, Hyprland, river, labwc or Wayfire");
  }
  if (compositor_ == nullptr || shm_ == nullptr) {
    throw WaylandError("the Wayland compositor offers no surfaces or no shared memory (wl_compositor, wl_shm)");
  }
}

// An output counts as chosen once chooseOutput has stored its proxy; from then on Global binds no
// new outputs.
bool WaylandConnection::chosen() const { return output_.output != nullptr; }

void WaylandConnection::chooseOutput(const std::string& outputName) {
  auto& outputs = registry_->outputs;
  if (outputs.empty()) throw WaylandError("the Wayland compositor announces no output: there is no screen");
  // With no name asked for, the first output announced is taken.
  auto choice = outputs.begin();
  if (!outputName.empty()) {
    choice = std::find_if(outputs.begin(), outputs.end(), [&](const auto& output) { return output->name() == outputName; });
    if (choice == outputs.end()) {
      std::string names;
      for (const auto& output : outputs) {
        // The error lists every name there is, escaped, and marks outputs that gave none as
        // "(unnamed)".
        names += (names.empty() ? "" : ", ") + (output->name().empty() ? std::string("(unnamed)") : Printable(output->name()));
      }
      throw WaylandError("the Wayland compositor has no output named " + Printable(outputName) + " (its outputs: " +
                         names + ")");
    }
  }
  // A picture of the whole desktop shows every output's place.
  LayoutRect desktop = (*choice)->place();
  // The desktop is the bounding box of every output's place, and outputs with no size yet are
  // skipped: a 1920x1080 at 0,0 and a 1280x1024 at 1920,0 give 0,0, 3200x1080.
  for (const auto& other : outputs) {
    const LayoutRect place = other->place();
    if (place.width <= 0 || place.height <= 0) continue;
    const int right = std::max(desktop.x + desktop.width, place.x + place.width);
    const int bottom = std::max(desktop.y + desktop.height, place.y + place.height);
    desktop.x = std::min(desktop.x, place.x);
    desktop.y = std::min(desktop.y, place.y);
    desktop.width = right - desktop.x;
    desktop.height = bottom - desktop.y;
  }
  place_ = {(*choice)->shownWidth(), (*choice)->shownHeight(), (*choice)->place(), desktop};

  // Only the chosen one stays bound, and is watched for changes.
  std::unique_ptr<Announced> kept = std::move(*choice);
  // Every other output is released here; the chosen one's xdg-output object goes too, as its name
  // and place are already taken.
  outputs.clear();
  if (kept->described != nullptr) {
    zxdg_output_v1_destroy(kept->described);
    kept->described = nullptr;
  }
  Announced& output = *kept;
  outputs.push_back(std::move(kept));

  // Checked after the others are released, so on a throw only the chosen output stays bound until
  // close().
  if (!output.modeSeen || output.modeWidth <= 0 || output.modeHeight <= 0) {
    throw WaylandError("the Wayland compositor gives the output " + Printable(output.name()) + " no current mode");
  }
  output_.output = output.output;
  output_.name = output.name();
  output_.modeWidth = output.modeWidth;
  output_.modeHeight = output.modeHeight;
  output_.transform = output.transform;
  // At least 1, the same rule noteChanges compares against.
  output_.scale = std::max(output.scale, 1);
  output_.width = output.shownWidth();
  output_.height = output.shownHeight();
  // From here on, its events are compared with output_.
  output.watched = true;
}

WaylandConnection::~WaylandConnection() { close(); }

// Each bound object is destroyed before the display, the queued destroy requests are flushed, and
// then the display is disconnected; a null display_ makes a second call, such as the destructor's
// after the constructor's, do nothing.
void WaylandConnection::close() {
  if (display_ == nullptr) return;
  if (screencopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screencopy_);
  if (layerShell_ != nullptr) {
    // The destroy request exists only from the layer-shell version that added it; below that
    // version only the local proxy is freed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(layerShell_)) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(layerShell_);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
  }
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  registry_.reset();  // the outputs with it
  wl_display_flush(display_);
  wl_display_disconnect(display_);
  display_ = nullptr;
}

// The display's own error comes before cause, which is used only when the display has none; with
// both zero nothing was lost, and it returns.
void WaylandConnection::throwIfLost(int cause) {
  const int error = wl_display_get_error(display_);
  if (error == 0 && cause == 0) return;
  std::string why;
  // A protocol error names the interface of the object that broke the protocol, as in "protocol
  // error 1 on wl_shm".
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    why = "the compositor ended it for protocol error " + std::to_string(code) + " on " +
          (interface != nullptr ? interface->name : "an unknown object");
  } else {
    why = std::strerror(error != 0 ? error : cause);
  }
  throw WaylandConnectionLost("lost the connection to the Wayland compositor (" + displayName_ + "): " + why);
}

void WaylandConnection::readEvents(int timeoutMs) {
  // prepare_read fails while events are still queued, so those are dispatched until the queue is
  // empty before the socket may be read.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) throwIfLost();
  }
  // What we queued goes first, or the answer we wait for may never come. A
  // failed send (EPIPE) still leaves the compositor's last words to read,
  // perhaps a protocol error that says more.
  const int sendError = wl_display_flush(display_) < 0 && errno != EAGAIN ? errno : 0;
  pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
  // After a failed send, poll does not wait (timeout 0) but still picks up whatever the compositor
  // already sent.
  if (poll(&socket, 1, sendError != 0 ? 0 : timeoutMs) > 0) {
    if (wl_display_read_events(display_) < 0) throwIfLost(errno);
  } else {
    // A prepare_read that leads to no read must be cancelled, or the display stays prepared for a
    // read that never happens.
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) throwIfLost(errno);
  // Checked only after dispatching, so a protocol error read above is reported instead of the bare
  // send error.
  throwIfLost(sendError);
}

// A zero timeout reads only what has already arrived and never waits.
void WaylandConnection::dispatchPending() { readEvents(0); }

void WaylandConnection::flush() {
  // EAGAIN means the socket's buffer is full, not that the connection is lost; what is left goes
  // with a later flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) throwIfLost(errno);
}

void WaylandConnection::waitUntil(const std::function<bool()>& done, const char* what) {
  // One deadline covers the whole wait, not each read, and each read gets only the time left: with
  // 5000 ms and a first read that returns after 1200, the next read gets 3800.
  const auto end = std::chrono::steady_clock::now() + deadline_;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // done is tested before the deadline, so a condition that is already true never throws, even
    // with a deadline of zero.
    if (left.count() <= 0) {
      throw WaylandError("the Wayland compositor (" + displayName_ + ") did not send " + what + " within " +
                         std::to_string(deadline_.count()) + " ms");
    }
    readEvents(static_cast<int>(left.count()));
  }
}

void WaylandConnection::roundtrip(const char* what) {
  bool done = false;
  static constexpr wl_callback_listener kListener{
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  // The sync callback's done event comes after every event the compositor sent for earlier
  // requests, so once it fires, their answers have been dispatched.
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &kListener, &done);
  try {
    waitUntil([&] { return done; }, what);
  } catch (...) {
    // The callback is destroyed on both paths, so its listener never writes to done after this
    // function returns.
    wl_callback_destroy(callback);
    throw;
  }
  wl_callback_destroy(callback);
}

}  // namespace deskdig
