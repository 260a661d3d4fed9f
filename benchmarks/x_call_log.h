// The X requests the game's back end sends, caught at the Xlib call, and a floor
// that sends the very same requests again right after, with nothing around them.
//
// The benchmark program links with --wrap for the Xlib and Render functions the
// X11 back end draws, reads and flushes with (see CMakeLists.txt), so every such
// call passes through here on its way to the library; calls on any connection but
// the watched one pass untouched.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace deskdig::bench {

struct XCall {
  enum class Kind {
    Copy, Fill, RenderFill, RenderComposite, Put, ShmRead, PlainRead, Sync, Flush,
    MakeRegion, SetRegion, DamageSubtract, DropRegion
  };
  Kind kind;
  // Drawables, GC, pictures or regions, by kind: a copy's source, destination
  // and GC; a fill's or a put's destination and GC; a composite's source, mask
  // and destination; a read's drawable; a region made or dropped; a damage
  // subtraction's damage, repair and parts.
  XID a = 0, b = 0, c = 0;
  int op = 0;
  int v[8] = {};  // coordinates and sizes, in the call's order
  XRenderColor colour{};
  std::shared_ptr<XImage> image{};                     // a put's pixels, copied
  std::shared_ptr<std::vector<XRectangle>> rectangles{};  // a region's
};

// Watches one connection while it lives and records its calls. One at a time.
class XCallWatch {
 public:
  explicit XCallWatch(Display* display);
  ~XCallWatch();
  XCallWatch(const XCallWatch&) = delete;
  XCallWatch& operator=(const XCallWatch&) = delete;

  // The calls recorded since the last take.
  std::vector<XCall> take();

  // Calls made while a pause lives are not recorded: the benchmark's own waits
  // for the server, and the floor's requests.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    Display* paused_;
  };
};

// Sends recorded calls again on the connection they were recorded on, to the same
// drawables, GCs and pictures. Reads go to images of its own.
class XCallReplayer {
 public:
  explicit XCallReplayer(Display* display);
  ~XCallReplayer();
  XCallReplayer(const XCallReplayer&) = delete;
  XCallReplayer& operator=(const XCallReplayer&) = delete;

  // Makes ready to send `calls` (images for its reads), so that send() does
  // nothing but send.
  void prepare(std::vector<XCall> calls);
  void send();

 private:
  void attachSegment(std::size_t bytes);
  void releaseImages();

  Display* display_;
  std::vector<XCall> calls_;
  std::vector<XImage*> images_;  // one per shared-memory read, in order
  std::map<XID, XserverRegion> regions_;  // recorded region -> the one made again
  XShmSegmentInfo segment_{};
  std::size_t capacity_ = 0;
};

}  // namespace deskdig::bench
