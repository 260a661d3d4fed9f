// The real game on a real X screen: the back end installed, the form built, ticks
// run, and what the game's own connection sent made visible to other clients.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <memory>

#include "game/app/main_form.h"
#include "game_on_screen.h"
#include "pixels.h"
#include "platform/x11/x11_screen.h"
#include "port/memory_bitmap.h"
#include "port/winapi.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {

class X11Game {
 public:
  explicit X11Game(X11Screen& screen) : screen_(screen), session_(screen) {}

  TForm1& start() {
    TForm1& form = session_.start();
    FlushScreen();
    return form;
  }
  TForm1& form() { return session_.form(); }

  void tick(int count = 1) { session_.tick(count); }

  // Waits until the server has done everything the game sent, so that another
  // client reads the result. Tests only: the game itself never waits.
  void sync() { XSync(display(), False); }
  Display* display() const { return static_cast<Display*>(screen_.display()); }

 private:
  X11Screen& screen_;
  GameOnScreen session_;
};

// Reads every world pixel of `area` once: from then on the port holds that
// terrain in memory and never reads the capture there again.
inline void ReadWorldArea(TForm1& form, const Box& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) WorldPixel(form, x, y);
  }
}

// Whether `area` is one whole tile of the port's bitmaps on the screen (cut
// short at the screen's edges): what a lazy read of the capture asks for.
inline bool IsWholeTile(const PixelRect& area) {
  constexpr int kTile = MemoryBitmap::kTile;
  return area.x % kTile == 0 && area.y % kTile == 0 && area.w == std::min(kTile, game.screenWidth - area.x) &&
         area.h == std::min(kTile, game.screenHeight - area.y);
}

// White over `box` of the screen, drawn the way the game draws.
inline void PaintWhite(const Box& box) { PatBlt(GetDC(nullptr), box.x, box.y, box.w, box.h, WHITENESS); }

// The `box` of a captured picture, row by row, in one read.
inline Picture ReadPicture(ScreenPicture& picture, const Box& box) {
  Picture pixels(static_cast<std::size_t>(box.w) * box.h);
  picture.read({box.x, box.y, box.w, box.h}, pixels.data(), static_cast<std::size_t>(box.w));
  return pixels;
}

}  // namespace deskdig::testing
