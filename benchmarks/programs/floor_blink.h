// The goal's blink, for the floors of the standing figure: the 12x12 white
// square (a 10x12 and a 12x10 rectangle, corners cut) erased on one tick and
// painted again on the next. On the root, through an IncludeInferiors GC, it is
// erased by copying back what was under it; in an overlay window like the
// game's (full-screen, override-redirect, 32-bit ARGB, click-through) by
// clearing it to transparent. No Xlib in this header, as floor_frame.h.
#pragma once

namespace deskdig::bench {

// Where the square is drawn, its top-left corner.
inline constexpr int kBlinkX = 40, kBlinkY = 40;
inline constexpr int kBlinkSize = 12;

class FloorBlink {
 public:
  enum class Surface { Root, Overlay };

  // Connects to $DISPLAY, sets up the surface and paints the square; false,
  // with a line on stderr, when it cannot.
  bool open(Surface surface);
  ~FloorBlink();
  void erase();
  void paint();

 private:
  bool openOverlay();

  void* display_ = nullptr;
  void* gc_ = nullptr;
  unsigned long drawable_ = 0;  // the root or the overlay window
  unsigned long under_ = 0;     // on the root: what the square covers
  unsigned long colormap_ = 0;
};

}  // namespace deskdig::bench
