// Qt's X11 platform ends the process itself when it finds its own X
// connection broken, after a warning in its own words ("The X11 connection
// broke ..."). While this object lives, that warning is where deskdig's own
// report is given instead; every other Qt message goes on as before.
// No Qt header here: the entry, which holds no Qt, includes this.
#pragma once

#include <functional>

namespace deskdig::qt {

class LostConnectionWarning {
 public:
  // `report` tells of the loss and ends the program. One object at a time;
  // Qt need not have started yet.
  explicit LostConnectionWarning(std::function<void()> report);
  ~LostConnectionWarning();
  LostConnectionWarning(const LostConnectionWarning&) = delete;
  LostConnectionWarning& operator=(const LostConnectionWarning&) = delete;
};

}  // namespace deskdig::qt
