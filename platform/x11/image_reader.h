// Reads rectangles of a drawable back from the X server as 0x00bbggrr pixels.
//
// With MIT-SHM (when the server offers it and can attach our segment) the pixels
// come through shared memory; otherwise through a plain XGetImage. Either way
// each read is one round trip, and the image is decoded with the format the
// server reports for it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <string>

#include "port/screen_backend.h"

namespace deskdig {

class ImageReader {
 public:
  // `visual` and `depth` are those of every drawable read (the root's).
  ImageReader(Display* display, Visual* visual, int depth, bool tryShm);
  ~ImageReader();
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;

  Display* display() const { return display_; }
  bool usesShm() const { return shm_; }

  // Writes area.h rows of area.w pixels to `out`, `stride` pixels apart. On a
  // refused read returns false and names the X error in `error`; `out` is then
  // left as it was.
  bool read(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride, std::string& error);

 private:
  bool readShared(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride, std::string& error);
  bool readPlain(Drawable drawable, const PixelRect& area, Pixel* out, std::size_t stride, std::string& error);
  void decode(const XImage& image, int w, int h, Pixel* out, std::size_t stride) const;
  bool attachSegment(std::size_t bytes);
  void releaseSegment();

  Display* display_;
  Visual* visual_;
  int depth_;
  bool shm_ = false;
  XShmSegmentInfo segment_{};
  std::size_t capacity_ = 0;  // bytes of the attached segment; 0: none
};

}  // namespace deskdig
