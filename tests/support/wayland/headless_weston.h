// A headless weston: a compositor without layer-shell or screencopy, for the
// back end's refusal. Stopped when the object goes.
#pragma once

#include <string>

#include "child_process.h"
#include "files.h"

namespace deskdig::testing {

class HeadlessWeston {
 public:
  // "" when weston is installed, else what is missing.
  static std::string Missing();

  // Throws std::runtime_error (with weston's log) when it does not listen.
  HeadlessWeston();
  HeadlessWeston(const HeadlessWeston&) = delete;
  HeadlessWeston& operator=(const HeadlessWeston&) = delete;

  // The socket's absolute path, a WAYLAND_DISPLAY.
  const std::string& socket() const { return socket_; }

 private:
  std::string log() const;

  // Gone in the reverse order: weston, then its directory.
  TemporaryDirectory runtimeDir_;
  std::string socket_;
  ChildProcess weston_;
};

}  // namespace deskdig::testing
