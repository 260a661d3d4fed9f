// A real X server for a test: Xvfb on a display nobody else uses, optionally with
// openbox managing it, all stopped when the object goes.
//
//   XvfbServer server({.width = 320, .height = 200, .depth = 16});
//   Display* d = XOpenDisplay(server.display().c_str());
//
// Xvfb picks the free display itself (-displayfd) and tells it once it accepts
// connections, so parallel tests never race for a number. Construction throws
// std::runtime_error (with Xvfb's own output) when it does not come up in time.
// No Xlib in this header, so it goes next to anything.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"

namespace deskdig::testing {

struct XvfbOptions {
  int width = 640;
  int height = 480;
  int depth = 24;
  bool windowManager = false;               // start openbox and wait until it manages the screen
  std::vector<std::string> extraArguments{};  // e.g. {"-extension", "MIT-SHM"}
  std::chrono::milliseconds deadline{10000};
};

class XvfbServer {
 public:
  explicit XvfbServer(const XvfbOptions& options = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N"
  const std::string& display() const { return display_; }
  int width() const { return options_.width; }
  int height() const { return options_.height; }
  pid_t pid() const { return server_.pid(); }

  // Starts openbox on this display and waits until it owns the WM_S0 selection.
  void startWindowManager();
  // Starts a program with DISPLAY set to this server; it is stopped at the latest
  // when the server goes. The returned process may be stopped earlier.
  ChildProcess& spawn(const std::vector<std::string>& argv, ChildProcess::Options options = {});
  // Ends the server at once (SIGKILL), as a crash or a closed session would.
  void kill();
  // Xvfb's own output so far, for failure messages.
  std::string log() const;

 private:
  XvfbOptions options_;
  TemporaryFile logFile_;  // the server's and openbox's output
  std::string display_;
  ChildProcess server_;
  std::vector<std::unique_ptr<ChildProcess>> clients_;
};

}  // namespace deskdig::testing
