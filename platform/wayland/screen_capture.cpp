/*
 * Reads the chosen output once through wlr-screencopy into the game's picture. A frame is
 * requested for the output without the cursor (the 0 argument), and its listener notes in a Frame
 * what the compositor describes. After waiting for that description, the format, stride and size
 * are checked against the output, and a shared-memory buffer of exactly that shape is made and
 * handed to copy. After the ready event, the buffer is converted, with the y-invert flag and the
 * output's transform applied. Every failure throws WaylandError, and the unique_ptr destroys the
 * frame request on every exit.
 */
#include "platform/wayland/screen_capture.h"

#include <wayland-client.h>

#include <memory>
#include <string>

#include "platform/wayland/pixel_formats.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_error.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace deskdig {

namespace {

// What the frame's events have said: the listeners below only write it, and CaptureScreen reads it
// between waits and decides.
struct Frame {
  std::uint32_t format = 0;
  int width = 0, height = 0, stride = 0;
  bool offered = false;     // an shm buffer was described
  bool described = false;   // every kind of buffer was described (version 3), or the shm one (before)
  bool yInvert = false;
  bool ready = false;
  bool failed = false;
  std::uint32_t version = 1;
};

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
              std::uint32_t stride) {
  auto& frame = *static_cast<Frame*>(data);
  // Of several shm formats, the first we can turn into the game's pixels.
  if (frame.offered && CanConvert(frame.format)) return;
  // Reached for the first offer, or when the held format cannot be converted: a later convertible
  // offer replaces one that cannot be, and a held convertible one is never replaced.
  frame.format = format;
  frame.width = static_cast<int>(width);
  frame.height = static_cast<int>(height);
  frame.stride = static_cast<int>(stride);
  frame.offered = true;
  // Below version 3 no buffer_done event follows, so this one offer is the whole description.
  if (frame.version < 3) frame.described = true;
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<Frame*>(data)->yInvert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<Frame*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->failed = true; }
// Damage and dmabuf offers are ignored: only a shared-memory buffer is used, and the whole frame
// is always read.
void OnDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
// From version 3, the end of all buffer offers; described may then be true while offered is still
// false, which CaptureScreen reports as GPU-only.
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->described = true; }

constexpr zwlr_screencopy_frame_v1_listener kFrameListener{OnBuffer, OnFlags, OnReady, OnFailed,
                                                           OnDamage, OnDmabuf, OnBufferDone};

struct FrameDeleter {
  void operator()(zwlr_screencopy_frame_v1* frame) const { zwlr_screencopy_frame_v1_destroy(frame); }
};

}  // namespace

void CaptureScreen(WaylandConnection& connection, Pixel* picture) {
  const WaylandOutput& output = connection.output();
  Frame frame;
  std::unique_ptr<zwlr_screencopy_frame_v1, FrameDeleter> request(
      zwlr_screencopy_manager_v1_capture_output(connection.screencopy(), 0, output.output));
  // Read before the listener is added, so OnBuffer knows whether a buffer_done will come; events
  // reach the listener only when the connection dispatches them inside waitUntil.
  frame.version = zwlr_screencopy_frame_v1_get_version(request.get());
  zwlr_screencopy_frame_v1_add_listener(request.get(), &kFrameListener, &frame);

  connection.waitUntil([&] { return frame.described || frame.failed; }, "the screen read's buffer size");
  if (frame.failed) throw WaylandError("the compositor refused to read the screen (wlr-screencopy failed)");
  if (!frame.offered) throw WaylandError("the compositor offers the screen only in GPU memory, not in shared memory");
  // The stride must hold whole 4-byte pixels and at least width of them: a width of 1920 needs a
  // stride that is a multiple of 4 and at least 7680.
  if (!CanConvert(frame.format) || frame.stride % 4 != 0 || frame.stride / 4 < frame.width) {
    throw WaylandError("the compositor reads the screen in pixel format " + FormatName(frame.format) +
                       ", which deskdig cannot use (it takes XRGB8888, ARGB8888, XBGR8888, ABGR8888)");
  }
  // The false is y-invert, which is known only once the frame is ready; the frame is compared with
  // the output's shown size, which already has width and height swapped for 90 and 270 degree
  // transforms.
  const FrameLayout layout{frame.format, frame.width, frame.height, frame.stride, false, output.transform};
  if (PictureWidth(layout) != output.width || PictureHeight(layout) != output.height) {
    throw WaylandError("the compositor reads the screen as " + std::to_string(frame.width) + "x" +
                       std::to_string(frame.height) + " pixels, but the output's mode is " +
                       std::to_string(output.modeWidth) + "x" + std::to_string(output.modeHeight));
  }

  ShmBuffer buffer(connection.shm(), frame.width, frame.height, frame.stride, frame.format);
  zwlr_screencopy_frame_v1_copy(request.get(), buffer.buffer());
  // The copy request is only queued above; it is sent by the flush in the reads that waitUntil
  // makes.
  connection.waitUntil([&] { return frame.ready || frame.failed; }, "the screen's pixels");
  if (frame.failed) throw WaylandError("the compositor failed to read the screen (wlr-screencopy)");

  // The flags event comes before ready, so y-invert is set now on a copy of the layout checked
  // above.
  FrameLayout read = layout;
  read.yInvert = frame.yInvert;
  ConvertFrame(buffer.bytes(), read, picture);
}

}  // namespace deskdig
