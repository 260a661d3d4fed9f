// Leaving the screen as it was found: the game draws over every window, and
// what it drew stays until the windows beneath repaint.
// No Xlib header here: the entry includes this next to Qt's.
#pragma once

namespace deskdig {

// Has every window on the screen, and the root's background, repaint itself:
// a full-screen window that paints nothing is mapped over everything and taken
// away again, which exposes the whole screen. `display` is an Xlib Display*.
void RepaintDesktop(void* display);

// Whether an X display can be opened at all (nullptr: $DISPLAY), to show an
// error box even when the screen itself could not be used.
bool DisplayCanBeOpened(const char* displayName);

}  // namespace deskdig
