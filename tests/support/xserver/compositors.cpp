/*
 * Maps each Compositor to its command line, starts it as a child of the Xvfb server and waits
 * until it owns the screen's compositing manager selection, _NET_WM_CM_S0. CompositorRuns checks
 * that same selection to tell whether a compositor runs now.
 */
#include "compositors.h"

#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>

#include "files.h"
#include "x_connection.h"

namespace deskdig::testing {

std::vector<std::string> CompositorCommand(Compositor compositor) {
  switch (compositor) {
    case Compositor::Picom:
      return {"picom", "--backend", "xrender", "--config", "/dev/null"};
    case Compositor::Xcompmgr:
      return {"xcompmgr"};
    case Compositor::NoCompositor:
      break;
  }
  return {};
}

ChildProcess& StartCompositor(XvfbServer& server, Compositor compositor, const std::string& outputFile) {
  const std::vector<std::string> command = CompositorCommand(compositor);
  // NoCompositor has no command, so asking to start it is a caller's error rather than a failed
  // start.
  if (command.empty()) throw std::invalid_argument("no compositor to start");
  const std::string& program = command.front();
  if (FindProgram(program).empty()) {
    throw std::runtime_error(program + " is not installed (apt-get install " + program + ")");
  }
  ChildProcess& process = server.spawn(command, {.outputFile = outputFile});
  const XConnection connection(server.display(), "the wait for " + program);
  const Atom selection = XInternAtom(connection.get(), "_NET_WM_CM_S0", False);
  // Ends when the selection is owned or the compositor exits, within 5 s; only an owned selection
  // with the process still running counts as started, and otherwise the compositor's output goes
  // into the error.
  const bool started = WaitFor(std::chrono::seconds(5), [&] {
    return XGetSelectionOwner(connection.get(), selection) != None || !process.running();
  });
  if (!started || !process.running()) {
    throw std::runtime_error(program + " did not start compositing " + server.display() + ": " + ReadFile(outputFile));
  }
  return process;
}

bool CompositorRuns(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const bool owned = XGetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False)) != None;
  XCloseDisplay(d);
  return owned;
}

}  // namespace deskdig::testing
