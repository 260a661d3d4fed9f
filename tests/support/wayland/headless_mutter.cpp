/*
 * Starts mutter as a headless Wayland compositor with a 320x200 virtual monitor, inside a fresh
 * temporary runtime directory and its own session bus from dbus-run-session. The constructor
 * returns only once mutter's socket file exists and mutter is still running, and throws with
 * mutter's log otherwise. The test then connects through socket(), and Missing lets it skip when
 * the programs are absent.
 */
#include "headless_mutter.h"

#include <unistd.h>

#include <stdexcept>

namespace deskdig::testing {

std::string HeadlessMutter::Missing() {
  if (FindProgram("mutter").empty()) return "mutter not installed (apt-get install mutter)";
  if (FindProgram("dbus-run-session").empty()) return "dbus-run-session not installed (apt-get install dbus-bin)";
  return "";
}

HeadlessMutter::HeadlessMutter() : runtimeDir_("/tmp/deskdig-mutter-XXXXXX") {
  socket_ = runtimeDir_.path() + "/wayland-deskdig";
  // Nothing of the test's own session: mutter would rather be a client of a
  // display it finds than a compositor.
  mutter_ = ChildProcess({"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtimeDir_.path(),
                          "XDG_RUNTIME_DIR=" + runtimeDir_.path(), "dbus-run-session", "--", "mutter", "--headless",
                          "--wayland", "--no-x11", "--virtual-monitor", "320x200", "--wayland-display",
                          "wayland-deskdig"},
                         {.outputFile = runtimeDir_.path() + "/mutter.log"});
  // The wait also ends as soon as mutter exits, so a compositor that dies at start fails at once
  // instead of after the full 15 s.
  const bool listening =
      WaitFor(std::chrono::milliseconds(15000), [&] { return access(socket_.c_str(), F_OK) == 0 || !mutter_.running(); });
  // The second check catches the case where the wait ended because mutter exited, whether or not a
  // socket was left behind.
  if (!listening || !mutter_.running()) throw std::runtime_error("mutter did not start: " + log());
}

std::string HeadlessMutter::log() const { return ReadFile(runtimeDir_.path() + "/mutter.log"); }

}  // namespace deskdig::testing
