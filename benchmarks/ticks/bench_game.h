// A game started the same way every time, on any screen back end, and the key
// patterns the tick benchmarks play.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>

#include "game/app/main_form.h"
#include "game_on_screen.h"
#include "game/play/digging.h"
#include "game/world/game_state.h"
#include "port/key_table.h"
#include "port/screen_backend.h"
#include "port/winapi.h"

namespace deskdig::bench {

// The keys held in one frame of a played pattern.
using KeyPattern = void (*)(int frame);

inline void Standing(int) {}

// Back and forth on the shelf: 100 frames right, 100 frames left.
inline void Walking(int frame) {
  const bool right = frame % 200 < 100;
  SetKeyHeld(VK_RIGHT, right);
  SetKeyHeld(VK_LEFT, !right);
}

// Walking while both dig keys are held: the busiest frames there are.
inline void WalkingAndDigging(int frame) {
  Walking(frame);
  SetKeyHeld(kDigLeftKey, true);
  SetKeyHeld(kDigRightKey, true);
}

struct Scenario {
  const char* name;
  KeyPattern keys;
};

inline constexpr Scenario kScenarios[] = {
    {"standing", Standing},
    {"walking", Walking},
    {"walking_and_digging", WalkingAndDigging},
};

class BenchGame {
 public:
  // The form built on `backend` (already installed nowhere else), the random
  // numbers seeded, the goal moved to the top-left corner, and the figure fallen
  // onto the shelf. `afterTick` runs after each of those first frames.
  BenchGame(ScreenBackend& backend, const std::function<void()>& afterTick)
      : session_(backend) {
    session_.start();
    std::srand(1);
    game.goalX = 0;
    game.goalY = 0;
    for (int i = 0; i < kSettleFrames; ++i) {
      tick();
      afterTick();
    }
  }

  void tick() { session_.tick(); }

 private:
  static constexpr int kSettleFrames = 60;  // the shelf is 44 frames' fall below the top
  testing::GameOnScreen session_;
};

}  // namespace deskdig::bench
