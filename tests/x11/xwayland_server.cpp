/*
 * Starts a headless weston compositor with XWayland in a private runtime directory, reads the X
 * display name from weston's log, and waits until that display takes connections. The constructor
 * makes the directory and calls start(). If start() throws, the constructor itself stops weston
 * and removes the directory, because no destructor runs for an object whose constructor failed.
 * log() joins weston's log file and its captured output, and both error messages carry it.
 * Missing() names the absent programs and is empty when both are found.
 */
#include "xwayland_server.h"

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace deskdig::testing {

// With both programs absent this gives "weston and Xwayland not installed (apt-get install weston
// xwayland)".
std::string XwaylandServer::Missing() {
  std::string missing;
  for (const char* program : {"weston", "Xwayland"}) {
    if (FindProgram(program).empty()) missing += std::string(missing.empty() ? "" : " and ") + program;
  }
  return missing.empty() ? "" : missing + " not installed (apt-get install weston xwayland)";
}

XwaylandServer::XwaylandServer() {
  char dir[] = "/tmp/deskdig-weston-XXXXXX";  // mkdtemp makes it 0700, as Wayland wants
  if (mkdtemp(dir) == nullptr) throw std::runtime_error("cannot make a runtime directory for weston");
  runtimeDir_ = dir;
  // XWayland's socket goes there; a fresh machine may not have the directory yet.
  if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);  // past the umask

  try {
    start();
  } catch (...) {
    weston_.stop();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
    throw;
  }
}

void XwaylandServer::start() {
  weston_ = ChildProcess({"weston", "--backend=headless-backend.so", "--xwayland", "--no-config",
                          "--socket=wayland-deskdig", "--width=320", "--height=240",
                          "--log=" + runtimeDir_ + "/weston.log"},
                         {.environment = {{"XDG_RUNTIME_DIR", runtimeDir_}},
                          .outputFile = runtimeDir_ + "/weston.out"});
  const std::regex listening("xserver listening on display (:[0-9]+)");
  // Weston exiting before it logs a display also ends the wait, with display_ still empty, so the
  // check below throws.
  const bool ready = WaitFor(std::chrono::milliseconds(15000), [&] {
    std::smatch match;
    const std::string text = log();
    if (!std::regex_search(text, match, listening)) return !weston_.running();
    display_ = match[1];
    return true;
  });
  if (!ready || display_.empty()) throw std::runtime_error("weston started no XWayland: " + log());
  // XWayland itself starts at the first connection.
  const bool connects = WaitFor(std::chrono::milliseconds(15000), [&] {
    // The first connection is what starts XWayland; it is closed at once.
    Display* d = XOpenDisplay(display_.c_str());
    if (d != nullptr) XCloseDisplay(d);
    return d != nullptr;
  });
  if (!connects) throw std::runtime_error("XWayland on " + display_ + " accepts no connection: " + log());
}

XwaylandServer::~XwaylandServer() {
  weston_.stop();
  std::error_code ignored;
  std::filesystem::remove_all(runtimeDir_, ignored);
}

std::string XwaylandServer::log() const {
  std::ostringstream text;
  for (const char* name : {"/weston.log", "/weston.out"}) {
    std::ifstream in(runtimeDir_ + name);
    text << in.rdbuf();
  }
  return text.str();
}

}  // namespace deskdig::testing
