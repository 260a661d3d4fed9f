// Where the game's drawing on the screen goes: onto the root window, or into a
// click-through overlay window while a compositor runs.
//
// Without a compositor the root window is drawn on, over every window
// (IncludeInferiors). A compositor repaints the screen from the windows' own
// contents and wipes whatever was drawn on the root, so while one runs the
// drawing goes into an OverlayWindow instead. A pixel means the same in both
// places: its colour, opaque, except a restore (kRestored) in the overlay:
// there only what the game has changed on the screen is opaque (the figure, the
// goal, the debris, the holes), and a restore makes it see-through again, so
// windows opened, moved or repainted since the launch show.
//
// On the root other programs draw too. Where they drew over the game's drawing
// (RootDamage), the screen may no longer show what was put there: catchUp()
// hands those areas back, so the port puts those pixels again; and every
// `fullRedrawBatches` batches the whole screen is handed back, for the one case
// the damage cannot tell (another program drawing inside the game's own
// rectangle in the instant before the game takes its drawing off the damage).
// Without the DAMAGE extension the whole screen is handed back every batch, and
// so it is when the drawing moves from the overlay to the root.
//
// To follow a compositor that starts or stops during play, and to show it again
// in a new overlay should another client destroy the overlay, what the game drew
// so far is kept in a record next to the screen (a 32-bit ARGB pixmap of the
// screen's size, transparent where nothing was drawn), and painted into the new
// place at the switch. Nothing here waits for the server in steady play: events
// are read when they have arrived, at each flush.
//
// The game may play on one monitor of several: then "the screen" here is that
// monitor's part of the root. Every rectangle handed in or out is in its
// coordinates; the overlay and the record cover it alone.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/compositor_watch.h"
#include "platform/x11/overlay_window.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/root_damage.h"
#include "port/screen_backend.h"

namespace deskdig {

enum class DrawingPolicy { FollowCompositor, Root, Overlay };

class ScreenDrawing {
 public:
  // `rootGc` draws on the root over every window, white, without graphics
  // exposures; it stays the caller's. `area`: the part of the root the game
  // plays on. Throws std::runtime_error when the overlay is asked for and the
  // server cannot make it.
  ScreenDrawing(Display* display, int screen, GC rootGc, const PixelRect& area, DrawingPolicy policy,
                int fullRedrawBatches);
  ~ScreenDrawing();
  ScreenDrawing(const ScreenDrawing&) = delete;
  ScreenDrawing& operator=(const ScreenDrawing&) = delete;

  bool inOverlay() const { return overlay_ != nullptr || overlayDue_; }

  // area.h rows of area.w pixels (0x00bbggrr, maybe with kRestored).
  void put(const PixelRect& area, const Pixel* pixels);

  // Before a batch is handed over: reads the events that have arrived, without
  // waiting, switching places when a compositor started or stopped and keeping
  // the overlay above other windows. Returns, and forgets, where the screen may
  // no longer show what was put there since the last call: where other programs
  // drew over the game's drawing, and the whole screen when the drawing moved
  // or a full redraw is due (found here or at an endBatch since).
  std::vector<PixelRect> catchUp();
  // Between batches, for a program that sleeps while nothing changes: reads the
  // events that have arrived, without waiting, and tells what the next
  // catchUp() will hand back (the game's own drawing coming back as damage is
  // not news) and whether it has more to do. What was read is kept for it.
  ScreenNews news();
  // After a batch was handed over, before the caller flushes: takes the game's
  // own drawing off the root's damage, and now and then has everything drawn
  // again at the next batch. Sends nothing unless there is something to do.
  void endBatch();

 private:
  void makeRecord();
  void readArrivedEvents();
  void forgetWholeScreen() { drawnByOthers_.push_back({0, 0, width_, height_}); }
  // Writes the pixels into `drawable` as an image of `visual`; with
  // `seeThrough`, restored pixels are written transparent.
  void writeImage(Drawable drawable, GC gc, Visual* visual, int depth, const PixelEncoder& encoder,
                  const PixelRect& area, const Pixel* pixels, bool seeThrough);
  XImage ImageShape(Visual* visual, int depth);
  void enterOverlay();
  void leaveOverlay();
  void replaceOverlay();
  void showOverlayIfDue() {
    if (overlayDue_) enterOverlay();
  }

  Display* display_;
  int screen_;
  Window root_;
  GC rootGc_;
  Visual* rootVisual_;
  int rootDepth_;
  std::optional<PixelEncoder> rootEncoder_;  // none: the default visual is not TrueColor
  DrawingPolicy policy_;
  PixelRect area_;  // on the root
  int width_, height_;
  XRenderPictFormat* rootFormat_ = nullptr;
  Picture rootPicture_ = 0;  // what the screen shows, through every window
  std::optional<ArgbVisual> argb_;
  std::optional<PixelEncoder> argbEncoder_;
  GC argbGc_ = nullptr;  // for the overlay and the record, 32 bits deep
  std::string noOverlayReason_;  // when the overlay cannot be made
  std::unique_ptr<CompositorWatch> watch_;
  bool compositorSeen_ = false;  // the state the place was last chosen for
  Pixmap record_ = 0;
  Picture recordPicture_ = 0;
  std::unique_ptr<OverlayWindow> overlay_;
  // Made at the first drawing, so that nothing of ours is on the screen when the
  // game takes its snapshot.
  bool overlayDue_ = false;
  std::unique_ptr<RootDamage> damage_;  // followed while drawing on the root
  std::vector<PixelRect> drawnByOthers_;  // until the next catchUp()
  std::vector<PixelRect> drawnOnRoot_;  // in this batch
  unsigned long firstRootRequest_ = 0, lastRootRequest_ = 0;  // of that drawing
  std::optional<XImage> rootShape_, argbShape_;  // learnt at the first image of each
  std::vector<std::uint32_t> imageWords_;  // the pixels of the image being put
  int fullRedrawBatches_;  // 0: never
  int batchesSinceFullRedraw_ = 0;
};

}  // namespace deskdig
