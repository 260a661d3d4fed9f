// X11 back end: the screen is the root window, or an overlay window under a
// compositor. The bitmaps are the port's, in memory: the server holds nothing of
// the game's but the captured screen and what is shown.
//
// Implemented: [x] size: the root window's, or on a screen of several monitors,
//                  the chosen monitor's (monitor_choice.h); everything else in
//                  that monitor's coordinates
//              [x] capture: one copy of the root, through every window, into a
//                  pixmap, read back lazily, one tile at its first need
//                  (screen_capture.h)
//              [x] MIT-SHM reads of the capture where offered, XGetImage otherwise
//              [x] any TrueColor format (bytes per line, byte order, masks honoured)
//              [x] a root that cannot be read is refused with one clear line
//              [x] put: images drawn over every window (root, IncludeInferiors GC),
//                  or under a compositor in a click-through overlay window,
//                  following a compositor that starts or stops (screen_drawing.h)
//              [x] drawnByOthers: on the root, other programs' drawing followed
//                  with DAMAGE (root_damage.h), the whole screen now and then, and
//                  every batch without DAMAGE; the whole screen when the drawing
//                  leaves the overlay
//              [x] endBatch: the game's own drawing taken off the damage, one
//                  XFlush; no round trip in steady play
//              [x] a lost connection told in one line, exit 1 (lost_connection.h)
//              [x] the desktop repainted at the end (desktop_repaint.h)
//              [x] the desktop's scale, as Qt takes it (desktop_scale.h); the
//                  back end itself works in the screen's own pixels
// Not implemented: Wayland (XWayland refuses the read, and the back end says so);
//                  monitors added, moved or resized during play (the monitor is
//                  chosen once, when the back end opens).
// No Xlib header here: the window shell includes this next to Qt.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
  // The monitor to play on, by its RandR name (as `xrandr --listmonitors`
  // shows it); a name no monitor has is refused. nullptr: the primary monitor,
  // else the one at the root's top-left corner, else the whole root.
  const char* monitor = nullptr;
  // Tests only: read the screen from this drawable instead of the root, so a
  // refused read (BadMatch, as under XWayland) can be provoked on any server.
  unsigned long readDrawableForTests = 0;
  bool useShm = true;
  // How the capture is read back: tile by tile at the port's first need of each
  // (a full-screen capture then costs no read at all), or all of it at once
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

  // The chosen monitor's size (the root's on a screen of one monitor).
  PixelSize size() const override;
  // Where that monitor lies on the root: the origin of every rectangle this
  // back end is handed or hands back.
  PixelRect monitorArea() const;
  // What Qt takes for the screen's device pixel ratio: the display's Xft.dpi
  // resource over 96, made whole (1.5 gives 2); 1 without one, or with one
  // that is not a number above zero.
  int desktopScale() const;
  // Freezes the screen as it shows now (screen_capture.h). Throws X11ScreenError.
  std::unique_ptr<ScreenPicture> capture() override;
  // Follows a compositor that started or stopped, and other programs' drawing
  // on the root, since the last batch; the port calls it before each batch.
  std::vector<PixelRect> drawnByOthers() override;
  void put(const PixelRect& area, const Pixel* pixels) override;
  // Sends what was drawn; the port calls it at the end of each batch.
  void endBatch() override;
  // For a shell that sleeps while the game changes nothing: the connection,
  // readable when events arrive, and what arrived (where another program drew;
  // a compositor started or stopped, the overlay needs raising or replacing).
  // Never waits.
  int connectionFd() const;
  ScreenNews news() override;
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
  // The display's name as messages show it, control characters escaped.
  std::string displayName() const;
  // Whether reads come through MIT-SHM (asked for, offered and attachable).
  bool readsThroughShm() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace deskdig
