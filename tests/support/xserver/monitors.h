// Monitors on a test's X server, as `xrandr --setmonitor` makes them: one X
// screen that a desktop shows on several monitors side by side. Xvfb has one
// output, which makes a monitor of the whole root until a monitor defined here
// takes it over.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "pixels.h"

namespace deskdig::testing {

struct TestMonitor {
  std::string name;
  Box area;  // on the root
  bool primary = false;
};

// The server lists exactly these monitors from now on (until it ends; the
// Xvfb servers of the tests never reset): the first takes over the server's
// output, the others have none. Throws std::runtime_error without RandR 1.5.
void SetMonitors(Display* display, const std::vector<TestMonitor>& monitors);

}  // namespace deskdig::testing
