/*
 * Starts weston on its headless back end with XDG_RUNTIME_DIR set to a fresh temporary directory,
 * so its socket, log and output all land there, then blocks until the socket appears.
 */
#include "headless_weston.h"

#include <unistd.h>

#include <stdexcept>

namespace deskdig::testing {

std::string HeadlessWeston::Missing() {
  return FindProgram("weston").empty() ? "weston not installed (apt-get install weston)" : "";
}

HeadlessWeston::HeadlessWeston() : runtimeDir_("/tmp/deskdig-weston-XXXXXX") {
  socket_ = runtimeDir_.path() + "/wayland-deskdig";
  weston_ = ChildProcess({"weston", "--backend=headless-backend.so", "--no-config", "--socket=wayland-deskdig",
                          "--width=320", "--height=200", "--log=" + runtimeDir_.path() + "/weston.log"},
                         {.environment = {{"XDG_RUNTIME_DIR", runtimeDir_.path()}},
                          .outputFile = runtimeDir_.path() + "/weston.out"});
  // Stops early if weston exits; the running() check after it tells that case apart from the
  // socket appearing.
  const bool listening =
      WaitFor(std::chrono::milliseconds(10000), [&] { return access(socket_.c_str(), F_OK) == 0 || !weston_.running(); });
  if (!listening || !weston_.running()) throw std::runtime_error("weston did not start: " + log());
}

std::string HeadlessWeston::log() const {
  return ReadFile(runtimeDir_.path() + "/weston.log") + ReadFile(runtimeDir_.path() + "/weston.out");
}

}  // namespace deskdig::testing
