// What a frame of the game sends to the X server, for the floors that send it
// without the game. Standing: the figure's nine 2x2 fills and the goal's two on
// the root, through an IncludeInferiors GC, then a flush. Walking: the old 6x12
// box of the figure restored from a snapshot pixmap of the screen, then the
// figure's fills two pixels further on, back and forth, then a flush. No Xlib in
// this header, so a Qt program can use it.
#pragma once

namespace deskdig::bench {

class FloorFrame {
 public:
  // Connects to $DISPLAY and, for walking, copies the screen into a pixmap as
  // the game takes its snapshot; false when it cannot connect.
  bool open(bool walking);
  ~FloorFrame();
  void send();

 private:
  void* display_ = nullptr;
  void* gc_ = nullptr;
  unsigned long root_ = 0;
  unsigned long snapshot_ = 0;
  bool walking_ = false;
  int centre_ = 0;
  int x_ = 0;
  int step_ = 2;
  int legs_ = 0;
};

}  // namespace deskdig::bench
