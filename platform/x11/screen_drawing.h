// Where the game's drawing on the screen goes: onto the root window, or into a
// click-through overlay window while a compositor runs.
//
// Without a compositor the root window is drawn on, over every window
// (IncludeInferiors). A compositor repaints the screen from the windows' own
// contents and wipes whatever was drawn on the root, so while one runs the
// drawing goes into an OverlayWindow instead. Each operation means the same in
// both places: a white fill is opaque white, a copy from a bitmap paints the
// bitmap's pixels, opaque, except a restore in the overlay: there only what the
// game has changed on the screen is opaque (the figure, the goal, the debris,
// the holes), and a restore of anything else makes it see-through again, so
// windows opened, moved or repainted since the launch show.
//
// To follow a compositor that starts or stops during play, and to show it again
// in a new overlay should another client destroy the overlay, what the game drew
// so far is kept in a record next to the screen (a 32-bit ARGB pixmap of the
// screen's size, transparent where nothing was drawn), and painted into the new
// place at the switch. Nothing here waits for the server in steady play: events
// are read when they have arrived, at each flush.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/x11/compositor_watch.h"
#include "platform/x11/overlay_window.h"
#include "platform/x11/tile_grid.h"
#include "platform/x11/written_mask.h"

namespace deskdig {

enum class DrawingPolicy { FollowCompositor, Root, Overlay };

class ScreenDrawing {
 public:
  // `rootGc` draws on the root over every window, white, without graphics
  // exposures; it stays the caller's. Throws std::runtime_error when the overlay
  // is asked for and the server cannot make it.
  ScreenDrawing(Display* display, int screen, GC rootGc, DrawingPolicy policy);
  ~ScreenDrawing();
  ScreenDrawing(const ScreenDrawing&) = delete;
  ScreenDrawing& operator=(const ScreenDrawing&) = delete;

  bool inOverlay() const { return overlay_ != nullptr || overlayDue_; }

  void fillWhite(const PixelRect& area);
  // `pixmap` has the root's depth; `picture` is its Render picture, made here at
  // the first need and then kept (and freed) by the caller. `restore`: the copy
  // puts the pixmap's pixels back where they were captured from the screen;
  // then, in the overlay and the record, the pixels not written since the
  // capture turn see-through and only the written ones are painted. On the root
  // every pixel is painted, as the game asks.
  void copyFromPixmap(Pixmap pixmap, Picture& picture, int sx, int sy, const PixelRect& to,
                      const WrittenMask* restore = nullptr);
  // Copies what the screen shows at (sx, sy).
  void copyWithinScreen(int sx, int sy, const PixelRect& to);

  // Reads the events that have arrived, without waiting: switches places when a
  // compositor started or stopped, and keeps the overlay above other windows.
  // Sends nothing unless there is something to do; the caller flushes.
  void followDisplay();

 private:
  void makeRecord();
  void paintFrom(Picture target, Picture source, int sx, int sy, const PixelRect& to, const WrittenMask* restore);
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
  DrawingPolicy policy_;
  int width_, height_;
  XRenderPictFormat* rootFormat_ = nullptr;
  Picture rootPicture_ = 0;  // what the screen shows, through every window
  std::optional<ArgbVisual> argb_;
  std::string noOverlayReason_;  // when the overlay cannot be made
  std::unique_ptr<CompositorWatch> watch_;
  bool compositorSeen_ = false;  // the state the place was last chosen for
  Pixmap record_ = 0;
  Picture recordPicture_ = 0;
  std::unique_ptr<OverlayWindow> overlay_;
  // Made at the first drawing, so that nothing of ours is on the screen when the
  // game takes its snapshot.
  bool overlayDue_ = false;
};

}  // namespace deskdig
