// What the Wayland back end throws: one line naming the cause, fit to be shown
// as it is.
#pragma once

#include <stdexcept>

namespace deskdig {

// A compositor the game cannot use (none to connect to, no layer-shell, no way
// to read the screen) or a request it refused.
class WaylandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The connection ended under the game (the compositor went away, or cut us off
// for a protocol error).
class WaylandConnectionLost : public WaylandError {
 public:
  using WaylandError::WaylandError;
};

// The game's output changed under it (a new mode, transform or scale, or it
// went away): the picture of the screen taken at the start and the overlay's
// pixels no longer match what is shown. An end of the play like a lost
// connection, caught where that one is; the overlay is gone already.
class WaylandOutputChanged : public WaylandConnectionLost {
 public:
  using WaylandConnectionLost::WaylandConnectionLost;
};

}  // namespace deskdig
