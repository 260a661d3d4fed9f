#include "platform/x11/image_reader.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/pixel_format.h"
#include "platform/x11/x_error_trap.h"
#include "port/memory_bitmap.h"

namespace deskdig {
namespace {

// A segment this big or bigger is given back after its read: only a whole-screen
// read needs one, and keeping tens of megabytes for the run buys nothing.
constexpr std::size_t kKeptSegmentBytes = std::size_t{4} << 20;

// The port reads the captured screen one bitmap tile at a time.
constexpr std::size_t kFirstSegmentBytes = std::size_t{MemoryBitmap::kTile} * MemoryBitmap::kTile * 4;

}  // namespace

ImageReader::ImageReader(Display* display, Visual* visual, int depth, bool tryShm)
    : display_(display), visual_(visual), depth_(depth) {
  // The extension may be there and still unusable (a server on another machine
  // cannot attach our memory): only a successful attach counts.
  shm_ = tryShm && XShmQueryExtension(display) && attachSegment(kFirstSegmentBytes);
}

ImageReader::~ImageReader() { releaseSegment(); }

bool ImageReader::attachSegment(std::size_t bytes) {
  releaseSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  // Marked for removal at once, before any round trip, so the segment goes away
  // with the last of us and the server however the program ends, a SIGKILL
  // included. Linux lets the server attach a segment so marked while we are
  // attached to it.
  shmctl(id, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return false;
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = False;
  bool attached = false;
  {
    XErrorTrap trap(display_);
    attached = XShmAttach(display_, &segment_) != 0;
    XSync(display_, False);
    attached = attached && !trap.failed();
  }
  if (!attached) {
    shmdt(address);
    segment_ = {};
    return false;
  }
  capacity_ = bytes;
  return true;
}

void ImageReader::releaseSegment() {
  if (capacity_ == 0) return;
  XShmDetach(display_, &segment_);
  shmdt(segment_.shmaddr);
  segment_ = {};
  capacity_ = 0;
}

bool ImageReader::read(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride, std::string& error) {
  if (shm_) return readShared(drawable, area, out, stride, error);
  return readPlain(drawable, area, out, stride, error);
}

bool ImageReader::readShared(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride,
                             std::string& error) {
  // The image header only describes the rectangle; its pixels live in the segment.
  XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                                  static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
  if (image == nullptr) return readPlain(drawable, area, out, stride, error);
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(area.h);
  if (bytes > capacity_ && !attachSegment(bytes)) {
    XDestroyImage(image);
    return readPlain(drawable, area, out, stride, error);
  }
  image->data = segment_.shmaddr;
  bool ok = false;
  {
    XErrorTrap trap(display_);
    ok = XShmGetImage(display_, drawable, image, area.x, area.y, AllPlanes) != 0 && !trap.failed();
    if (!ok) error = trap.failed() ? trap.errorName() : "the server gave no image";
  }
  if (ok) decode(*image, area.w, area.h, out, stride);
  image->data = nullptr;  // the segment is not the image's to free
  XDestroyImage(image);
  if (capacity_ >= kKeptSegmentBytes) attachSegment(kFirstSegmentBytes);
  return ok;
}

bool ImageReader::readPlain(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride,
                            std::string& error) {
  XImage* image = nullptr;
  {
    XErrorTrap trap(display_);
    image = XGetImage(display_, drawable, area.x, area.y, static_cast<unsigned>(area.w),
                      static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
    if (image == nullptr || trap.failed()) {
      error = trap.failed() ? trap.errorName() : "the server gave no image";
      if (image != nullptr) XDestroyImage(image);
      return false;
    }
  }
  decode(*image, area.w, area.h, out, stride);
  XDestroyImage(image);
  return true;
}

void ImageReader::decode(const XImage& image, int w, int h, Pixel* out, std::size_t stride) const {
  // An image of a pixmap carries no masks: the pixmap has the root's depth, so the
  // root visual's masks describe it.
  const PixelConverter converter(PixelLayout{image.bits_per_pixel, image.byte_order == MSBFirst,
                                             static_cast<std::uint32_t>(visual_->red_mask),
                                             static_cast<std::uint32_t>(visual_->green_mask),
                                             static_cast<std::uint32_t>(visual_->blue_mask)});
  const auto* row = reinterpret_cast<const unsigned char*>(image.data);
  for (int y = 0; y < h; ++y, row += image.bytes_per_line, out += stride) converter.convertRow(row, w, out);
}

}  // namespace deskdig
