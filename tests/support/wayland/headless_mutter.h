// A headless mutter, GNOME's compositor, with a virtual monitor: no
// layer-shell and no screencopy, for the refusal GNOME on Wayland gets. It
// runs in a private session bus of its own (it asks the bus for the session's
// services and carries on without them). Stopped when the object goes.
#pragma once

#include <string>

#include "child_process.h"
#include "files.h"

namespace deskdig::testing {

class HeadlessMutter {
 public:
  // "" when mutter and dbus-run-session are installed, else what is missing.
  static std::string Missing();

  // Throws std::runtime_error (with mutter's log) when it does not listen.
  HeadlessMutter();
  HeadlessMutter(const HeadlessMutter&) = delete;
  HeadlessMutter& operator=(const HeadlessMutter&) = delete;

  // The socket's absolute path, a WAYLAND_DISPLAY.
  const std::string& socket() const { return socket_; }

 private:
  std::string log() const;

  // Gone in the reverse order: mutter, then its directory.
  TemporaryDirectory runtimeDir_;
  std::string socket_;
  ChildProcess mutter_;
};

}  // namespace deskdig::testing
