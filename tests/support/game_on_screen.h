// The game as one process runs it, on whichever screen back end a test or a
// benchmark hands it: state back to its start-up zeros, the back end installed,
// the main form built on start(), and all of it undone at the end.
#pragma once

#include <memory>

#include "game/app/main_form.h"
#include "pixels.h"
#include "port/key_table.h"
#include "port/screen_backend.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {

class GameOnScreen {
 public:
  explicit GameOnScreen(ScreenBackend& screen) {
    ResetGameStateForTests();
    ReleaseAllKeys();
    InstallScreenBackend(&screen);
  }
  ~GameOnScreen() {
    Form1 = nullptr;
    form_.reset();
    InstallScreenBackend(nullptr);
    ReleaseAllKeys();
  }
  GameOnScreen(const GameOnScreen&) = delete;
  GameOnScreen& operator=(const GameOnScreen&) = delete;

  // The game start: what the form's constructor does.
  TForm1& start() {
    form_ = std::make_unique<TForm1>(nullptr);
    Form1 = form_.get();
    return *form_;
  }
  TForm1& form() { return *form_; }

  // Frames as the window shell runs them: the handler, then the end of its
  // batch of drawing.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      form_->Timer1Timer(nullptr);
      FlushScreen();
    }
  }

 private:
  std::unique_ptr<TForm1> form_;
};

// The game's world snapshot, the whole screen of it, read pixel by pixel.
inline Picture WorldPicture(TForm1& form) {
  return PictureOf(game.screenWidth, game.screenHeight, [&](int x, int y) { return WorldPixel(form, x, y); });
}

}  // namespace deskdig::testing
