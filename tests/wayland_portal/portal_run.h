// What the portal tests share: what they need installed, and a program run to
// its end as the session's user, with what it said and how long it took.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "headless_sway.h"
#include "pixels.h"
#include "portal_session.h"

namespace deskdig::testing {

// "" when sway and the desktop portal are installed, else what is missing.
std::string MissingForPortalTests();

struct Ran {
  int status;          // the wait status; -1 when it ran past 10 s
  std::string output;  // standard and error output together
  std::chrono::milliseconds took;
};
Ran RunToEnd(HeadlessSway& sway, const std::vector<std::string>& argv);

// A headless sway showing `wallpaper`, with the desktop portal (and the stand-in
// dialog that allows) on its private bus; the portal's file not there yet.
struct RealPortal {
  RealPortal(int width, int height, const Picture& wallpaper);
  HeadlessSway sway;
  PortalSession portal;
  std::string picture;  // where the portal writes its file
};

}  // namespace deskdig::testing
