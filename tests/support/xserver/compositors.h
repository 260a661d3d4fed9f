// The compositors the tests put the game under, started on a test's X server:
// picom with its xrender back end, and xcompmgr.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"
#include "xvfb_server.h"

namespace deskdig::testing {

enum class Compositor { NoCompositor, Picom, Xcompmgr };

// The compositor's command line; empty for NoCompositor. Picom without fading or
// shadows (its defaults) and without a configuration file of the user's.
std::vector<std::string> CompositorCommand(Compositor compositor);

// Starts the compositor on `server` and waits until it owns the screen's
// _NET_WM_CM_S0 selection; it is stopped at the latest with the server. Its
// output goes to `outputFile`. Throws std::runtime_error when it is not
// installed or does not start compositing.
ChildProcess& StartCompositor(XvfbServer& server, Compositor compositor, const std::string& outputFile = "/dev/null");

// Whether a compositor owns `display`'s _NET_WM_CM_S0 selection now.
bool CompositorRuns(const std::string& display);

}  // namespace deskdig::testing
