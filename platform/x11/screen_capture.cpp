#include "platform/x11/screen_capture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/x11/x11_screen.h"
#include "platform/x11/x_error_trap.h"

namespace deskdig {
namespace {

unsigned Size(int n) { return static_cast<unsigned>(n); }

// The frozen screen in its pixmap on the server, read at each need.
class PixmapPicture final : public ScreenPicture {
 public:
  PixmapPicture(const std::shared_ptr<ImageReader>& reader, Pixmap pixmap, std::string displayName)
      : reader_(reader), pixmap_(pixmap), displayName_(std::move(displayName)) {}
  ~PixmapPicture() override {
    // Without the reader the connection is closed, and the pixmap went with it.
    if (const std::shared_ptr<ImageReader> reader = reader_.lock()) XFreePixmap(reader->display(), pixmap_);
  }
  PixmapPicture(const PixmapPicture&) = delete;
  PixmapPicture& operator=(const PixmapPicture&) = delete;

  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    const std::shared_ptr<ImageReader> reader = reader_.lock();
    if (!reader) {
      throw X11ScreenError("cannot read the captured screen of X display " + displayName_ +
                           ": the screen's connection is closed");
    }
    std::string error;
    if (!reader->read(pixmap_, area, out, stride, error)) {
      throw X11ScreenError("cannot read the captured screen back from X display " + displayName_ + ": " + error);
    }
  }

 private:
  std::weak_ptr<ImageReader> reader_;
  Pixmap pixmap_;
  std::string displayName_;
};

// The frozen screen read whole during the capture.
class MemoryPicture final : public ScreenPicture {
 public:
  MemoryPicture(std::vector<Pixel> pixels, int width) : pixels_(std::move(pixels)), width_(width) {}
  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    for (int y = 0; y < area.h; ++y) {
      std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(area.y + y) * width_ + area.x, area.w,
                  out + static_cast<std::size_t>(y) * stride);
    }
  }

 private:
  std::vector<Pixel> pixels_;
  int width_;
};

}  // namespace

std::unique_ptr<ScreenPicture> CaptureScreen(const std::shared_ptr<ImageReader>& reader, const CaptureSource& source,
                                             bool lazy) {
  Display* display = reader->display();
  const int w = source.area.w, h = source.area.h;
  Pixmap pixmap = 0;
  {
    // Checked once here (a screen too big for one more pixmap of it) rather than
    // failing later in some read, or in Xlib's handler, which ends the program.
    XErrorTrap trap(display);
    pixmap = XCreatePixmap(display, source.from, Size(w), Size(h), Size(source.depth));
    XCopyArea(display, source.from, pixmap, source.gc, source.area.x, source.area.y, Size(w), Size(h), 0, 0);
    XSync(display, False);
    if (trap.failed()) {
      const std::string error = trap.errorName();
      XFreePixmap(display, pixmap);  // should it exist; an error here is trapped too
      XSync(display, False);
      throw X11ScreenError("cannot capture the screen of X display " + source.displayName + ": " + error);
    }
  }
  auto picture = std::make_unique<PixmapPicture>(reader, pixmap, source.displayName);
  if (lazy) return picture;
  std::vector<Pixel> pixels(static_cast<std::size_t>(w) * h);
  picture->read({0, 0, w, h}, pixels.data(), static_cast<std::size_t>(w));
  return std::make_unique<MemoryPicture>(std::move(pixels), w);  // the pixmap goes with `picture`
}

}  // namespace deskdig
