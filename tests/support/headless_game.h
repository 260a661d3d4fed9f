// A game on an in-memory desktop: paint the desktop, start, tick, read pixels.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/app/main_form.h"
#include "game_on_screen.h"
#include "pictures.h"
#include "platform/headless/headless_screen.h"
#include "game/world/game_state.h"

namespace deskdig::testing {

inline constexpr Pixel kSky = 0x00805020u;    // open space in most fixtures
inline constexpr Pixel kGround = 0x00306090u; // solid terrain

// Off the screen the goal neither paints nor is collected, so every pixel a test
// sees belongs to the desktop, the figure or the debris.
inline void ParkGoal() {
  game.goalX = -1000;
  game.goalY = -1000;
}

class HeadlessGame {
 public:
  HeadlessGame(int width, int height, Pixel background = kSky)
      : HeadlessGame(std::make_unique<HeadlessScreen>(width, height, background)) {}
  // On an in-memory screen of the test's own kind.
  explicit HeadlessGame(std::unique_ptr<HeadlessScreen> screen) : screen_(std::move(screen)), session_(*screen_) {}

  // The screen: the desktop before start, and what the user sees after, with
  // everything the game drew so far handed over, as the shell does after each
  // handler.
  HeadlessScreen& screen() {
    FlushScreen();
    return *screen_;
  }
  // Another program draws on the desktop, and the back end notices.
  void paint(int x, int y, int w, int h, Pixel p) { screen_->paint({x, y, w, h}, p); }

  TForm1& start() { return session_.start(); }
  // The game start, then the figure put at (x, y) in walking frame `frame` and
  // the goal parked off the screen.
  TForm1& startWithFigureAt(int x, int y, int frame = 0) {
    TForm1& form = start();
    game.playerX = x;
    game.playerY = y;
    game.walkFrame = frame;
    ParkGoal();
    return form;
  }
  TForm1& form() { return session_.form(); }

  void tick(int count = 1) { session_.tick(count); }
  void hold(int key, bool held = true) { SetKeyHeld(key, held); }

  std::string caption() { return session_.form().Caption; }
  std::string endMarker() { return session_.form().N11->Caption; }

 private:
  std::unique_ptr<HeadlessScreen> screen_;
  GameOnScreen session_;
};

}  // namespace deskdig::testing
