// The screen as it is now, read once through wlr-screencopy (without the
// pointer), before anything of ours is on it.
#pragma once

#include "port/screen_backend.h"

namespace deskdig {

class WaylandConnection;

// Writes the output's picture to `picture`: connection.output().width x height
// pixels, 0x00bbggrr, row by row, as the user sees the screen. Waits for the
// compositor, up to the connection's deadline. Throws WaylandError with one line.
void CaptureScreen(WaylandConnection& connection, Pixel* picture);

}  // namespace deskdig
