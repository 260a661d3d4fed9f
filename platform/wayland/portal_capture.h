// The screen read through the desktop portal (org.freedesktop.portal.Screenshot),
// for compositors that let ordinary programs read the screen only there, such
// as KDE Plasma. The portal writes the picture to a file of its choosing; the
// file is read and deleted at once, on every path, so that nothing of the
// user's screen stays on the disk. Needs Qt (its D-Bus and image reading),
// which the rest of the Wayland back end does without.
#pragma once

#include <chrono>

#include "platform/wayland/desktop_picture.h"
#include "port/screen_backend.h"

namespace deskdig {

struct PortalDeadlines {
  // Why the portal is asked: the player forced it (DESKDIG_CAPTURE=portal), or
  // the compositor offers no wlr-screencopy, which the lines then say.
  bool forced = false;
  // For the portal's answer to the call itself: a portal that is not there
  // is told at once, one that hangs within this.
  std::chrono::milliseconds call{10000};
  // A desktop that asks the user first keeps the program silent this long at
  // most: then one line says what it waits for, and it waits on.
  std::chrono::milliseconds notice{2000};
  // For the picture: the user may first have to allow it in a dialog.
  std::chrono::milliseconds picture{60000};
};

// An OutputReader (wayland_screen.h): writes the output's part of the portal's
// picture of the whole desktop, place.width x place.height pixels, 0x00bbggrr,
// row by row. Throws WaylandError with one line when there is no session bus
// or no portal, when the portal answers anything but success (in its own
// terms: cancelled, other), when the file it names is not a regular file (a
// named pipe or a device is never opened in a way that could block), and when
// its picture is not the desktop at the output's pixels (a scaled picture would
// not be pixel-exact). Waiting longer than deadlines.notice, it writes one line
// saying so on standard error, once.
void CaptureThroughPortal(const OutputPlace& place, Pixel* picture, const PortalDeadlines& deadlines = {});
// A ScreenReader, for a desktop of one output: its picture must be the
// screen's size in pixels.
void CaptureThroughPortal(int width, int height, Pixel* picture, const PortalDeadlines& deadlines = {});

}  // namespace deskdig
