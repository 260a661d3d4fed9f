// A game on an in-memory desktop: paint the desktop, start, tick, read pixels.
#pragma once

#include <memory>
#include <string>

#include "app/main_form.h"
#include "platform/headless/headless_screen.h"
#include "world/game_state.h"

namespace deskdig::testing {

inline constexpr Pixel kBlack = 0x00000000u;
inline constexpr Pixel kSky = 0x00805020u;    // open space in most fixtures
inline constexpr Pixel kGround = 0x00306090u; // solid terrain

class HeadlessGame {
 public:
  HeadlessGame(int width, int height, Pixel background = kSky) : screen_(width, height, background) {
    ResetGameStateForTests();
    ReleaseAllKeys();
    InstallScreenBackend(&screen_);
  }
  ~HeadlessGame() {
    Form1 = nullptr;
    form_.reset();
    InstallScreenBackend(nullptr);
    ReleaseAllKeys();
  }

  // The desktop before start, or the live screen after.
  MemorySurface& screen() { return screen_.pixels(); }
  void paint(int x, int y, int w, int h, Pixel p) { screen_.pixels().fill(x, y, w, h, p); }

  TForm1& start() {
    form_ = std::make_unique<TForm1>(nullptr);
    Form1 = form_.get();
    return *form_;
  }
  TForm1& form() { return *form_; }

  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) form_->Timer1Timer(nullptr);
  }
  void hold(int key, bool held = true) { SetKeyHeld(key, held); }

  std::string caption() const { return form_->Caption; }
  std::string endMarker() const { return form_->N11->Caption; }

 private:
  HeadlessScreen screen_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace deskdig::testing
