// Qt's X11 and Wayland platforms end the process themselves when they find
// their own connection broken, after a warning in their own words ("The X11
// connection broke ...", "The Wayland connection broke ..."), and abort when
// they cannot connect at all ("could not connect to display ...", "Failed to
// create wl_display ..."). While this object
// lives, those warnings are where deskdig's own reports are given instead;
// every other Qt message goes on as before.
// No Qt header here: the entry, which holds no Qt, includes this.
#pragma once

#include <functional>

namespace deskdig::qt {

class LostConnectionWarning {
 public:
  // `report` tells of the loss, `cannotConnect` of the failed connection; each
  // ends the program. One object at a time; Qt need not have started yet.
  LostConnectionWarning(std::function<void()> report, std::function<void()> cannotConnect);
  ~LostConnectionWarning();
  LostConnectionWarning(const LostConnectionWarning&) = delete;
  LostConnectionWarning& operator=(const LostConnectionWarning&) = delete;
};

}  // namespace deskdig::qt
