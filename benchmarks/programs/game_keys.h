// The benchmark's hands on the game: its window found and given the keyboard
// focus (the game reads keys only while its window has it), and Right and Left
// held through XTEST by turns, so the figure walks back and forth on the shelf.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

namespace deskdig::bench {

class GameKeys {
 public:
  // Connects to `display` and turns the server's key auto-repeat off: a held key
  // then costs the game one press, as it costs the floor none, and not 25 more
  // events a second.
  explicit GameKeys(const std::string& display);
  ~GameKeys();
  GameKeys(const GameKeys&) = delete;
  GameKeys& operator=(const GameKeys&) = delete;

  // Finds the game's window (its title "SC=.. R=..") and gives it the focus;
  // false, with `problem` said, when there is no such window or it does not take it.
  bool focusGame(std::string& problem);

  // Walks for `duration`: Right for a sweep of walking time, then Left for one,
  // starting half a sweep from the centre, so the figure stays within half a sweep
  // of where it stood. The key stays held afterwards; only walking time turns it.
  void walk(std::chrono::duration<double> duration);
  // Holds `keysym` (XK_Right...) down, letting go of the one held before.
  void hold(unsigned long keysym);
  void releaseAll();

 private:

  Display* display_;
  unsigned long held_ = 0;  // keysym, 0 for none
  std::chrono::steady_clock::duration walked_;  // time the figure has walked, turns included
};

}  // namespace deskdig::bench
