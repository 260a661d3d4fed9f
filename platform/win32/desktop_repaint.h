// Leaving the screen as the program found it: the game draws over windows it
// does not own, and what it drew stays until they repaint.
#pragma once

namespace deskdig::win32 {

// Has every window on the screen, and the desktop, repaint itself.
void RepaintDesktop();

}  // namespace deskdig::win32
