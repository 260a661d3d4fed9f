// The requests this process sends that make, free, draw into or read an X
// drawable, caught at the Xlib call, connection by connection: what a test
// checks the X11 back end sends, and never sends.
//
// Like reply_waits.h: this process's own definitions of those Xlib, MIT-SHM and
// Render calls come first for every library; while a log lives each call is
// noted, then handed over to the library's. Calls through other functions
// (XDrawPoint, XShmPutImage...) are not seen: the back end uses none of them.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig::testing {

struct XRequest {
  enum class Kind {
    CreatePixmap,     // `target` made, `area` its size, `depth`
    FreePixmap,       // `target`
    CopyArea,         // from `source` at `from` into `target` at `area`
    FillRectangle,    // `area` of `target`
    PutImage,         // `area` of `target`
    GetImage,         // `area` of `target` read with XGetImage
    ShmGetImage,      // `area` of `target` read through shared memory
    RenderComposite,  // pictures: `source` into `target` at `area`
    RenderFill,       // `area` of the picture `target`
  };
  Kind kind;
  XID target = 0;
  XID source = 0;
  PixelRect area;
  PixelRect from;
  int depth = 0;

  bool reads() const { return kind == Kind::GetImage || kind == Kind::ShmGetImage; }
  // "PutImage 0x200001 (10,20 6x12)", for failure messages.
  std::string describe() const;
};

// Notes the calls made on any connection while it lives. One at a time.
class XRequestLog {
 public:
  XRequestLog();
  ~XRequestLog();
  XRequestLog(const XRequestLog&) = delete;
  XRequestLog& operator=(const XRequestLog&) = delete;

  // The calls made on `display` since the last take of it, oldest first.
  std::vector<XRequest> take(Display* display);
};

}  // namespace deskdig::testing
