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
  // For the portal's answer to the call itself: a portal that is not there
  // is told at once, one that hangs within this.
  std::chrono::milliseconds call{10000};
  // For the picture: the user may first have to allow it in a dialog.
  std::chrono::milliseconds picture{60000};
};

// An OutputReader (wayland_screen.h): writes the output's part of the portal's
// picture of the whole desktop, place.width x place.height pixels, 0x00bbggrr,
// row by row. Throws WaylandError with one line when there is no session bus
// or no portal, when the portal refuses, and when its picture is not the
// desktop at the output's pixels (a scaled picture would not be pixel-exact).
void CaptureThroughPortal(const OutputPlace& place, Pixel* picture, const PortalDeadlines& deadlines = {});
// A ScreenReader, for a desktop of one output: its picture must be the
// screen's size in pixels.
void CaptureThroughPortal(int width, int height, Pixel* picture, const PortalDeadlines& deadlines = {});

}  // namespace deskdig
