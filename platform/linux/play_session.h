// The play on whichever screen the entry chose, the same steps for every row of
// the table of drivers: the screen opened before Qt, a runtime directory for Qt
// where the session gives none, a failure to open told before anything starts
// (one line, exit status 1), the back end installed, the
// Qt shell built with what the screen gives it, the program's run, the back end
// taken down, and the exit status, 128 + the signal when one ended the game.
// The game plays at `scale` (none: the desktop's own), its pixels s x s blocks
// of the screen's.
#pragma once

#include <optional>

#include "platform/linux/screen_driver.h"

namespace deskdig {

int PlayOn(const ScreenDriver& driver, const ScreenRequest& request, std::optional<int> scale,
           const char* programPath);

}  // namespace deskdig
