/*
 * Starts a headless weston that runs XWayland, under a private runtime directory, and finds the X
 * display by matching weston's log. It then waits until that display takes a connection. Missing()
 * names whichever of weston and Xwayland cannot be found.
 */
#include "xwayland_server.h"

#include <sys/stat.h>

#include <regex>
#include <stdexcept>

#include "x_connection.h"

namespace deskdig::testing {

std::string XwaylandServer::Missing() {
  std::string missing;
  for (const char* program : {"weston", "Xwayland"}) {
    // When both are missing this builds "weston and Xwayland"; when only one is missing, just its
    // name.
    if (FindProgram(program).empty()) missing += std::string(missing.empty() ? "" : " and ") + program;
  }
  return missing.empty() ? "" : missing + " not installed (apt-get install weston xwayland)";
}

// The runtime directory is 0700, as Wayland wants.
XwaylandServer::XwaylandServer() : runtimeDir_("/tmp/deskdig-weston-XXXXXX") {
  // XWayland's socket goes there; a fresh machine may not have the directory yet.
  if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);  // past the umask
  start();
}

void XwaylandServer::start() {
  weston_ = ChildProcess({"weston", "--backend=headless-backend.so", "--xwayland", "--no-config",
                          "--socket=wayland-deskdig", "--width=320", "--height=240",
                          "--log=" + runtimeDir_.path() + "/weston.log"},
                         {.environment = {{"XDG_RUNTIME_DIR", runtimeDir_.path()}},
                          .outputFile = runtimeDir_.path() + "/weston.out"});
  // The capture keeps the colon, e.g. ":1", ready to use as a display name.
  const std::regex listening("xserver listening on display (:[0-9]+)");
  const bool ready = WaitFor(std::chrono::milliseconds(15000), [&] {
    std::smatch match;
    const std::string text = log();
    // Until the line appears the wait goes on, but it ends early if weston has exited, leaving
    // display_ empty so the check after the wait throws.
    if (!std::regex_search(text, match, listening)) return !weston_.running();
    // match[1] is the captured ":N", e.g. ":1".
    display_ = match[1];
    return true;
  });
  if (!ready || display_.empty()) throw std::runtime_error("weston started no XWayland: " + log());
  // XWayland itself starts at the first connection.
  const bool connects = WaitFor(std::chrono::milliseconds(15000), [&] { return AcceptsConnections(display_); });
  if (!connects) throw std::runtime_error("XWayland on " + display_ + " accepts no connection: " + log());
}

std::string XwaylandServer::log() const {
  // Weston's log comes first, then its other output, so a failure message holds both.
  return ReadFile(runtimeDir_.path() + "/weston.log") + ReadFile(runtimeDir_.path() + "/weston.out");
}

}  // namespace deskdig::testing
