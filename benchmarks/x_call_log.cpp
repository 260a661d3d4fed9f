/*
 * Records the drawing, reading, region and flushing calls made on one watched X connection and
 * sends them again on demand. Each wrapper below notes its call and then forwards it to the real
 * function; Note keeps the call only while its display is the one held in the file-wide watch
 * state. XCallWatch sets and clears that display, take hands over what has been recorded, and
 * Pause blanks the display for its lifetime and then puts it back. XCallReplayer takes a recorded
 * list in prepare, which makes one shared-memory image per read, and send then issues the same
 * requests again in recorded order.
 */
#include "x_call_log.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

// The real functions, reached through the linker's --wrap.
extern "C" {
int __real_XCopyArea(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int);
int __real_XFillRectangle(Display*, Drawable, GC, int, int, unsigned, unsigned);
void __real_XRenderFillRectangle(Display*, int, Picture, const XRenderColor*, int, int, unsigned, unsigned);
void __real_XRenderComposite(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int, unsigned,
                             unsigned);
Bool __real_XShmGetImage(Display*, Drawable, XImage*, int, int, unsigned long);
XImage* __real_XGetImage(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
int __real_XFlush(Display*);
int __real_XSync(Display*, Bool);
int __real_XPutImage(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
XserverRegion __real_XFixesCreateRegion(Display*, XRectangle*, int);
void __real_XFixesDestroyRegion(Display*, XserverRegion);
void __real_XFixesSetRegion(Display*, XserverRegion, XRectangle*, int);
void __real_XDamageSubtract(Display*, Damage, XserverRegion, XserverRegion);
}

namespace deskdig::bench {
namespace {

// A null display means no watch is active. There is one state for the whole process, which is why
// only one XCallWatch can exist at a time.
struct WatchState {
  Display* display = nullptr;
  std::vector<XCall> calls;
};
WatchState watch;

}  // namespace

void Note(Display* display, const XCall& call) {
  if (display == watch.display) watch.calls.push_back(call);
}

XCallWatch::XCallWatch(Display* display) {
  // A second watch would take over the first watch's list, so it is refused.
  if (watch.display != nullptr) throw std::logic_error("one X call watch at a time");
  watch.display = display;
  // Calls left over from a previous watch that were never taken are dropped here.
  watch.calls.clear();
  watch.calls.reserve(1024);
}

// Only the display is cleared. Any calls not yet taken stay in the list until the next watch
// clears them.
XCallWatch::~XCallWatch() { watch.display = nullptr; }

// The swap leaves the global list empty but with room for 64 calls, so recording the next frame
// starts without growing from nothing.
std::vector<XCall> XCallWatch::take() {
  std::vector<XCall> calls;
  calls.reserve(64);
  std::swap(calls, watch.calls);
  return calls;
}

// The previous display is kept, whether a watch or null, and restored on destruction. Nested
// pauses therefore undo correctly in reverse order.
XCallWatch::Pause::Pause() : paused_(std::exchange(watch.display, nullptr)) {}
XCallWatch::Pause::~Pause() { watch.display = paused_; }

XCallReplayer::XCallReplayer(Display* display) : display_(display) {}

// The images are released first because their data lies in the segment. The XSync makes sure the
// server has detached before shmdt unmaps the memory here.
XCallReplayer::~XCallReplayer() {
  releaseImages();
  if (capacity_ != 0) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
  }
}

// Replaces the current segment with a new one of `bytes` bytes. The old one is detached from the
// server, and the server is waited for, before it is unmapped locally.
void XCallReplayer::attachSegment(std::size_t bytes) {
  if (capacity_ != 0) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
  }
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  segment_.readOnly = False;
  XShmAttach(display_, &segment_);
  // The server must have attached before IPC_RMID. After IPC_RMID the segment disappears once both
  // sides have detached, including when the process exits.
  XSync(display_, False);
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  capacity_ = bytes;
}

// Nulling data keeps XDestroyImage from freeing the shared segment's memory.
void XCallReplayer::releaseImages() {
  for (XImage* image : images_) {
    image->data = nullptr;  // the segment's
    XDestroyImage(image);
  }
  images_.clear();
}

void XCallReplayer::prepare(std::vector<XCall> calls) {
  releaseImages();
  calls_ = std::move(calls);
  const int screen = DefaultScreen(display_);
  for (const XCall& call : calls_) {
    if (call.kind != XCall::Kind::ShmRead) continue;
    // The size is four bytes per pixel. A 1920x1080 read needs 8,294,400 bytes. A 100x50 read
    // needs 20,000 bytes, but the segment never grows to less than 1 MiB (1,048,576 bytes).
    const std::size_t bytes = static_cast<std::size_t>(call.v[2]) * static_cast<std::size_t>(call.v[3]) * 4;
    if (bytes > capacity_) attachSegment(std::max<std::size_t>(bytes, std::size_t{1} << 20));
    XImage* image = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                    static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap, nullptr, &segment_,
                                    static_cast<unsigned>(call.v[2]), static_cast<unsigned>(call.v[3]));
    // Every image points at the start of the same segment, so each read overwrites the pixels of
    // the one before it.
    image->data = segment_.shmaddr;
    images_.push_back(image);
  }
}

void XCallReplayer::send() {
  // The index into images_ advances with each shared-memory read, matching the order in which
  // prepare made the images.
  std::size_t read = 0;
  for (const XCall& c : calls_) {
    const auto u = [&c](int k) { return static_cast<unsigned>(c.v[k]); };
    switch (c.kind) {
      case XCall::Kind::Copy:
        // c.c holds the GC pointer exactly as Id recorded it, so it is cast back here.
        XCopyArea(display_, c.a, c.b, reinterpret_cast<GC>(c.c), c.v[0], c.v[1], u(2), u(3), c.v[4], c.v[5]);
        break;
      case XCall::Kind::Fill:
        XFillRectangle(display_, c.b, reinterpret_cast<GC>(c.c), c.v[0], c.v[1], u(2), u(3));
        break;
      case XCall::Kind::RenderFill:
        XRenderFillRectangle(display_, c.op, c.c, &c.colour, c.v[0], c.v[1], u(2), u(3));
        break;
      case XCall::Kind::RenderComposite:
        XRenderComposite(display_, c.op, c.a, c.b, c.c, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], u(6), u(7));
        break;
      case XCall::Kind::ShmRead:
        // The width and height come from the prepared image; the recorded sizes were used only in
        // prepare.
        XShmGetImage(display_, c.a, images_[read++], c.v[0], c.v[1], AllPlanes);
        break;
      case XCall::Kind::PlainRead:
        // The returned image is destroyed at once. Only the request and its reply are sent again.
        XDestroyImage(XGetImage(display_, c.a, c.v[0], c.v[1], u(2), u(3), AllPlanes, ZPixmap));
        break;
      case XCall::Kind::Put:
        // The recorded v holds x, y, w, h, then the source offsets sx and sy, so these are
        // reordered into XPutImage's argument order.
        XPutImage(display_, c.b, reinterpret_cast<GC>(c.c), c.image.get(), c.v[4], c.v[5], c.v[0], c.v[1], u(2), u(3));
        break;
      case XCall::Kind::MakeRegion:
        // A fresh region is made from the recorded rectangles and stored under the recorded ID.
        // Later calls that name that ID then reach this copy, not the game's region.
        regions_[c.a] = XFixesCreateRegion(display_, c.rectangles->data(), static_cast<int>(c.rectangles->size()));
        break;
      case XCall::Kind::SetRegion: {
        // A region made before the recording began is made for the floor here.
        auto found = regions_.find(c.a);
        if (found == regions_.end()) {
          regions_[c.a] = XFixesCreateRegion(display_, c.rectangles->data(), static_cast<int>(c.rectangles->size()));
        } else {
          XFixesSetRegion(display_, found->second, c.rectangles->data(), static_cast<int>(c.rectangles->size()));
        }
        break;
      }
      case XCall::Kind::DamageSubtract: {
        // None passes through unchanged. Any other region must have been made or set earlier in
        // the list, or at() throws std::out_of_range.
        const auto mapped = [&](XID region) { return region == None ? None : regions_.at(region); };
        XDamageSubtract(display_, c.a, mapped(c.b), mapped(c.c));
        break;
      }
      case XCall::Kind::DropRegion:
        XFixesDestroyRegion(display_, regions_.at(c.a));
        regions_.erase(c.a);
        break;
      case XCall::Kind::Sync:
        XSync(display_, False);
        break;
      case XCall::Kind::Flush:
        XFlush(display_);
        break;
    }
  }
}

}  // namespace deskdig::bench

namespace {

using deskdig::bench::Note;
using deskdig::bench::XCall;
using Kind = XCall::Kind;

XID Id(GC gc) { return reinterpret_cast<XID>(gc); }  // the GC pointer itself, handed back as it was

}  // namespace

extern "C" {

int __wrap_XCopyArea(Display* d, Drawable from, Drawable to, GC gc, int x, int y, unsigned w, unsigned h, int toX,
                     int toY) {
  // The call is noted before it is forwarded. a is the source, b the destination, c the GC; v
  // holds x, y, w, h, toX, toY.
  Note(d, {Kind::Copy, from, to, Id(gc), 0, {x, y, static_cast<int>(w), static_cast<int>(h), toX, toY}, {}});
  return __real_XCopyArea(d, from, to, gc, x, y, w, h, toX, toY);
}

int __wrap_XFillRectangle(Display* d, Drawable to, GC gc, int x, int y, unsigned w, unsigned h) {
  Note(d, {Kind::Fill, 0, to, Id(gc), 0, {x, y, static_cast<int>(w), static_cast<int>(h)}, {}});
  return __real_XFillRectangle(d, to, gc, x, y, w, h);
}

void __wrap_XRenderFillRectangle(Display* d, int op, Picture to, const XRenderColor* colour, int x, int y, unsigned w,
                                 unsigned h) {
  // The colour is copied into the record by value.
  Note(d, {Kind::RenderFill, 0, 0, to, op, {x, y, static_cast<int>(w), static_cast<int>(h)}, *colour});
  __real_XRenderFillRectangle(d, op, to, colour, x, y, w, h);
}

void __wrap_XRenderComposite(Display* d, int op, Picture from, Picture mask, Picture to, int sx, int sy, int mx,
                             int my, int x, int y, unsigned w, unsigned h) {
  Note(d, {Kind::RenderComposite, from, mask, to, op,
           {sx, sy, mx, my, x, y, static_cast<int>(w), static_cast<int>(h)}, {}});
  __real_XRenderComposite(d, op, from, mask, to, sx, sy, mx, my, x, y, w, h);
}

Bool __wrap_XShmGetImage(Display* d, Drawable from, XImage* image, int x, int y, unsigned long planes) {
  // XShmGetImage takes no size argument, so the image's own width and height are recorded for
  // prepare to size its images.
  Note(d, {Kind::ShmRead, from, 0, 0, 0, {x, y, image->width, image->height}, {}});
  return __real_XShmGetImage(d, from, image, x, y, planes);
}

XImage* __wrap_XGetImage(Display* d, Drawable from, int x, int y, unsigned w, unsigned h, unsigned long planes,
                         int format) {
  Note(d, {Kind::PlainRead, from, 0, 0, 0, {x, y, static_cast<int>(w), static_cast<int>(h)}, {}});
  return __real_XGetImage(d, from, x, y, w, h, planes, format);
}

int __wrap_XPutImage(Display* d, Drawable to, GC gc, XImage* image, int sx, int sy, int x, int y, unsigned w,
                     unsigned h) {
  XCall call{Kind::Put, 0, to, Id(gc), 0, {x, y, static_cast<int>(w), static_cast<int>(h), sx, sy}, {}};
  // The pixels are the game's buffer, freed right after: a copy goes along,
  // made with a plain memcpy so that recording costs the frame next to nothing.
  XImage* copy = static_cast<XImage*>(std::malloc(sizeof(XImage)));
  *copy = *image;
  // Example: rows of 7680 bytes, times 1080 rows, copy 8,294,400 bytes.
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
  copy->data = static_cast<char*>(std::malloc(bytes));
  std::memcpy(copy->data, image->data, bytes);
  // The header and pixels both came from malloc, so they are freed with free and not with
  // XDestroyImage. Copies of the XCall share one set of pixels.
  call.image = std::shared_ptr<XImage>(copy, [](XImage* made) {
    std::free(made->data);
    std::free(made);
  });

  Note(d, call);
  return __real_XPutImage(d, to, gc, image, sx, sy, x, y, w, h);
}

XserverRegion __wrap_XFixesCreateRegion(Display* d, XRectangle* rectangles, int count) {
  // The real call runs first, because the region's ID is only known once it returns.
  const XserverRegion region = __real_XFixesCreateRegion(d, rectangles, count);
  XCall call{Kind::MakeRegion, region};
  call.rectangles = std::make_shared<std::vector<XRectangle>>(rectangles, rectangles + count);
  Note(d, call);
  return region;
}

void __wrap_XFixesSetRegion(Display* d, XserverRegion region, XRectangle* rectangles, int count) {
  XCall call{Kind::SetRegion, region};
  call.rectangles = std::make_shared<std::vector<XRectangle>>(rectangles, rectangles + count);
  Note(d, call);
  __real_XFixesSetRegion(d, region, rectangles, count);
}

void __wrap_XFixesDestroyRegion(Display* d, XserverRegion region) {
  Note(d, {Kind::DropRegion, region});
  __real_XFixesDestroyRegion(d, region);
}

void __wrap_XDamageSubtract(Display* d, Damage damage, XserverRegion repair, XserverRegion parts) {
  Note(d, {Kind::DamageSubtract, damage, repair, parts});
  __real_XDamageSubtract(d, damage, repair, parts);
}

int __wrap_XFlush(Display* d) {
  Note(d, {Kind::Flush});
  return __real_XFlush(d);
}

int __wrap_XSync(Display* d, Bool discard) {
  // The discard flag is not recorded; the replay always passes False.
  Note(d, {Kind::Sync});
  return __real_XSync(d, discard);
}

}  // extern "C"
