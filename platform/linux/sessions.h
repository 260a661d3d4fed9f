// The play on each screen back end: the back end opened (one clear line and
// exit status 1 when it cannot be used), the window shell on Qt, the program's
// run; each returns the exit status.
#pragma once

namespace deskdig {

int PlayOnX11(const char* programPath);
// Only where the program is built with its Wayland screen (DESKDIG_WITH_WAYLAND).
int PlayOnWayland(const char* programPath);

}  // namespace deskdig
