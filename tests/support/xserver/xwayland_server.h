// XWayland under a headless weston, for checking that the back end refuses a
// screen it cannot read. Tests skip when weston or Xwayland is not installed.
#pragma once

#include <string>

#include "child_process.h"
#include "files.h"

namespace deskdig::testing {

class XwaylandServer {
 public:
  // "" when both programs are there, else what is missing.
  static std::string Missing();

  // Throws std::runtime_error (with weston's log) when XWayland does not come up.
  XwaylandServer();
  XwaylandServer(const XwaylandServer&) = delete;
  XwaylandServer& operator=(const XwaylandServer&) = delete;

  const std::string& display() const { return display_; }

 private:
  void start();
  std::string log() const;

  // Gone in the reverse order: weston (and XWayland with it), then its directory.
  TemporaryDirectory runtimeDir_;
  std::string display_;
  ChildProcess weston_;
};

}  // namespace deskdig::testing
