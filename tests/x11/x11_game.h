// The real game on a real X screen: the back end installed, the form built, ticks
// run, and what the game's own connection sent made visible to other clients.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "app/main_form.h"
#include "game_on_screen.h"
#include "platform/x11/x11_screen.h"
#include "world/game_state.h"

namespace deskdig::testing {

class X11Game {
 public:
  explicit X11Game(X11Screen& screen) : screen_(screen), session_(screen) {}

  TForm1& start() {
    TForm1& form = session_.start();
    screen_.flush();
    return form;
  }
  TForm1& form() { return session_.form(); }

  // One frame as the shell runs it: the handler, then one flush.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      session_.form().Timer1Timer(nullptr);
      screen_.flush();
    }
  }

  // Waits until the server has done everything the game sent, so that another
  // client reads the result. Tests only: the game itself never waits.
  void sync() { XSync(display(), False); }
  Display* display() const { return static_cast<Display*>(screen_.display()); }

 private:
  X11Screen& screen_;
  GameOnScreen session_;
};

}  // namespace deskdig::testing
