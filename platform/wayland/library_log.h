// libwayland-client's own messages. By default the library prints them raw on
// the error output: a compositor's protocol error with the compositor's words
// in it, and, when a connection cannot be made, a line of its own before ours
// ("error: socket path ... exceeds 108 bytes", "error: XDG_RUNTIME_DIR is
// invalid or not set in the environment."). Routed here, a message is printed
// with its control characters escaped, and not at all while a connection is
// being made: the back end's one line says why it failed.
#pragma once

namespace deskdig {

// Routes the messages of every libwayland-client connection in the process
// here (the window shell's too); calling it again changes nothing.
void RouteWaylandLibraryLog();

// While it lives, the messages logged on this thread are dropped.
class QuietWaylandLibrary {
 public:
  QuietWaylandLibrary();
  ~QuietWaylandLibrary();
  QuietWaylandLibrary(const QuietWaylandLibrary&) = delete;
  QuietWaylandLibrary& operator=(const QuietWaylandLibrary&) = delete;
};

}  // namespace deskdig
