// Leaving the screen as it was found: the game draws over every window, and
// what it drew stays until the windows beneath repaint.
// No Xlib header here: the entry includes this next to Qt's.
#pragma once

namespace deskdig {

// Has every window on the screen, and the root's background, repaint itself:
// a full-screen window that paints nothing is mapped over everything and taken
// away again, which exposes the whole screen. `display` is an Xlib Display*.
void RepaintDesktop(void* display);

// The fewest bits per pixel the game's screen, and an error box, can have.
inline constexpr int kMinimumDepth = 15;

// Whether an X display (nullptr: $DISPLAY) can be opened and shows windows that
// the toolkit can paint (TrueColor, kMinimumDepth bits or more): where it can,
// an error box is shown even when the screen could not be used for the game.
bool DisplayCanShowErrorBox(const char* displayName);

}  // namespace deskdig
