// The window the game draws into while a compositor runs.
//
// Under a compositor whatever is drawn on the root window is gone at the next
// repaint. This window is what the compositor shows instead: over the part of
// the screen the game plays on (the whole root, or one monitor),
// override-redirect (no window manager frames or moves it), with a 32-bit ARGB
// visual so it is transparent wherever nothing was drawn, with an empty input
// region so every click goes to the windows beneath, and kept above the other
// windows. Without a compositor such a window shows opaque black: it exists only
// while one runs.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <optional>
#include <string>

#include "port/screen_backend.h"

namespace deskdig {

struct ArgbVisual {
  Visual* visual;
  XRenderPictFormat* format;  // with an alpha channel
};

// The screen's 32-bit TrueColor visual with alpha, where the server offers one
// (with Composite it does); otherwise why not.
std::optional<ArgbVisual> FindArgbVisual(Display* display, int screen, std::string& whyNot);

class OverlayWindow {
 public:
  // Maps the window over `area` of the root, every pixel transparent. Throws
  // std::runtime_error naming the cause when the server refuses it.
  OverlayWindow(Display* display, int screen, const ArgbVisual& argb, const PixelRect& area);
  ~OverlayWindow();
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  // Drawn through Render (its format knows the alpha channel), or with images
  // of its own 32-bit visual.
  Picture picture() const { return picture_; }
  Window window() const { return window_; }

  // Takes note of one event of the display: a window mapped or stacked above
  // this one makes a raise due; this one destroyed (by another client) makes
  // it gone.
  void handle(const XEvent& event);
  bool gone() const { return gone_; }
  bool raiseDue() const { return raiseDue_ && !gone_; }
  // Sends the raise when one is due; no round trip.
  void raiseIfDue();

 private:
  void release();

  Display* display_;
  Window root_;
  Colormap colormap_ = 0;
  Window window_ = 0;
  Picture picture_ = 0;
  bool raiseDue_ = false;
  bool gone_ = false;
};

}  // namespace deskdig
