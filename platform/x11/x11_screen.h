// X11 back end: the screen is the root window; off-screen bitmaps are server
// pixmaps with an exact client-side copy of their pixels.
//
// Implemented: [x] drawing over every window (root, IncludeInferiors GC)
//              [x] client-side copies, so pixel reads never wait on the server
//              [x] captures read back lazily, one 64x64 tile at its first use
//              [x] MIT-SHM reads of the snapshot where offered, XGetImage otherwise
//              [x] any TrueColor format (bytes per line, byte order, masks honoured)
//              [x] a root that cannot be read is refused with one clear line
//              [x] on the root, other programs' drawing followed with DAMAGE, so a
//                  frame that changes nothing sends nothing (root_damage.h)
//              [x] under a compositor, drawing in a click-through overlay window,
//                  following a compositor that starts or stops (screen_drawing.h)
//              [x] a lost connection told in one line, exit 1 (lost_connection.h)
//              [x] the desktop repainted at the end (desktop_repaint.h)
// Not implemented: reading the screen again after the capture (the game never
// does); Wayland (XWayland refuses the read, and the back end says so).
// No Xlib header here: the window shell includes this next to Qt.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "port/screen_backend.h"

namespace deskdig {

class LostConnection;

// A display that cannot be used; the message is one line naming the cause.
class X11ScreenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the game's drawing on the screen goes.
enum class ScreenDrawingChoice {
  FromEnvironment,   // DESKDIG_DRAW=root or =overlay forces a place; unset or empty: follow
  FollowCompositor,  // the root window, or an overlay window while a compositor runs
  Root,
  Overlay,
};

struct X11Options {
  // nullptr: $DISPLAY.
  const char* displayName = nullptr;
  // Tests only: read the screen from this drawable instead of the root, so a
  // refused read (BadMatch, as under XWayland) can be provoked on any server.
  unsigned long readDrawableForTests = 0;
  bool useShm = true;
  // How a captured area reaches the client-side copy: tile by tile at its first
  // read (a full-screen capture then costs no read at all), or all of it at once
  // during the capture. Pixel values are the same either way.
  bool lazyReads = true;
  ScreenDrawingChoice drawing = ScreenDrawingChoice::FromEnvironment;
  // On the root, everything is drawn again every this many batches, in case
  // another program drew where the damage could not tell (0: never; tests
  // that show the damage alone is followed).
  int fullRedrawBatches = 16;
};

class X11Screen : public ScreenBackend {
 public:
  explicit X11Screen(const X11Options& options = {});  // throws X11ScreenError
  ~X11Screen() override;

  Surface& screen() override;
  std::unique_ptr<Surface> createSurface(int width, int height) override;
  void copy(Surface& dst, int x, int y, int w, int h, Surface& src, int sx, int sy) override;
  void fillWhite(Surface& dst, int x, int y, int w, int h) override;
  Pixel pixel(Surface& surface, int x, int y) override;
  // Follows a compositor that started or stopped, and other programs' drawing
  // on the root, since the last batch.
  void catchUp() override;
  void putScreen(const PixelRect& area, const Pixel* pixels) override;
  // Sends what was drawn; the screen layer calls it at the end of each batch
  // (FlushScreen).
  void flush() override;
  // Has every window on the screen repaint itself, at the end of the game.
  void repaintDesktop();
  // The process's handling of a lost X connection (lost_connection.h).
  const LostConnection& lostConnection() const;
  // The window shell's own X connection broke. If the server is gone, ours is
  // too, and the lost-connection report ends the program. Otherwise another
  // program cut the window's connection (xkill): that is said in one line, the
  // desktop is repainted through this connection, and the program ends with 1.
  [[noreturn]] void windowConnectionLost();
  // The window shell could not connect to the display this back end uses (a
  // server that takes no more clients): said in one line, the program ends
  // with 1. If the server is gone, the lost-connection report says so instead.
  [[noreturn]] void windowCannotConnect();
  // Whether the drawing goes into the overlay window (rather than the root).
  bool drawsInOverlay() const;

  // The Xlib Display*, for the shell and tests.
  void* display() const;
  std::string displayName() const;
  // Whether reads come through MIT-SHM (asked for, offered and attachable).
  bool readsThroughShm() const;
  // Tests only: the bitmap's next reads come from its pixmap on the server.
  void forgetClientCopyForTests(Surface& bitmap);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace deskdig
