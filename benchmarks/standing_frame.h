// What a standing frame of the game sends to the X server, for the floors that
// send it without the game: the figure's seven 2x2 fills and the goal's two on
// the root, through an IncludeInferiors GC, then a flush. No Xlib in this header,
// so a Qt program can use it.
#pragma once

namespace deskdig::bench {

class StandingFrame {
 public:
  // Connects to $DISPLAY; false when it cannot.
  bool open();
  ~StandingFrame();
  void send();

 private:
  void* display_ = nullptr;
  void* gc_ = nullptr;
  unsigned long root_ = 0;
  int x_ = 0;
};

}  // namespace deskdig::bench
