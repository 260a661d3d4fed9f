// What the portal tests share: what they need installed, and a program run to
// its end as the session's user, with what it said and how long it took.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "headless_sway.h"

namespace deskdig::testing {

// "" when sway and the desktop portal are installed, else what is missing.
std::string MissingForPortalTests();

struct Ran {
  int status;          // the wait status; -1 when it ran past 10 s
  std::string output;  // standard and error output together
  std::chrono::milliseconds took;
};
Ran RunToEnd(HeadlessSway& sway, const std::vector<std::string>& argv);

}  // namespace deskdig::testing
