// The screen frozen at one moment, read back as the port needs it.
//
// One XCopyArea of the root (or of the monitor the game plays on), through every
// window, into a server pixmap freezes what the screen shows: nothing drawn on the screen afterwards, the game's own
// drawing included, reaches the pixmap. Its pixels come back through the
// ImageReader rectangle by rectangle as the port first needs them (a tile of the
// world snapshot at a time), so a full-screen capture costs one copy in the
// server and no read at all; or, not lazily, all at once during the capture,
// kept in memory, the pixmap freed at once.
//
// The picture frees its pixmap when it goes. It holds the reader weakly: once
// the back end has closed its connection the pixmap went with it, and a read
// is refused in one line.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/x11/image_reader.h"
#include "port/screen_backend.h"

namespace deskdig {

struct CaptureSource {
  Drawable from;  // the root, or the tests' stand-in for it
  GC gc;          // of the root's depth, IncludeInferiors, no graphics exposures
  PixelRect area;  // of `from`: what the game plays on, the picture's (0, 0) at its top-left
  int depth;
  std::string displayName;  // named in the errors
};

// Throws X11ScreenError when the server cannot hold the pixmap, and (not lazily)
// when the read fails; a lazy picture throws it from a failed read.
std::unique_ptr<ScreenPicture> CaptureScreen(const std::shared_ptr<ImageReader>& reader, const CaptureSource& source,
                                             bool lazy);

}  // namespace deskdig
