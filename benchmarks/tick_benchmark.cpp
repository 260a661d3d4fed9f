// Frame ticks on the in-memory screen: what one tick of the game costs with no
// display in the way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/main_form.h"
#include "platform/headless/headless_screen.h"
#include "world/game_state.h"

namespace {

constexpr deskdig::Pixel kSky = 0x00805020u;
constexpr deskdig::Pixel kGround = 0x00306090u;

// A desktop with a floor across its lower half; the figure stands on it.
struct Game {
  explicit Game(int w, int h) : screen(w, h, kSky) {
    screen.pixels().fill(0, h / 2 + 40, w, h, kGround);
    ResetGameStateForTests();
    deskdig::ReleaseAllKeys();
    deskdig::InstallScreenBackend(&screen);
    form = std::make_unique<TForm1>(nullptr);
    Form1 = form.get();
    std::srand(1);
    game.goalX = 0;
    game.goalY = 0;
    for (int i = 0; i < 400; ++i) form->Timer1Timer(nullptr);  // fall onto the floor
  }
  ~Game() {
    Form1 = nullptr;
    form.reset();
    deskdig::InstallScreenBackend(nullptr);
    deskdig::ReleaseAllKeys();
  }
  deskdig::HeadlessScreen screen;
  std::unique_ptr<TForm1> form;
};

void BM_TickStanding(benchmark::State& state) {
  Game g(1920, 1080);
  for (auto _ : state) g.form->Timer1Timer(nullptr);
}
BENCHMARK(BM_TickStanding);

// Walking back and forth while digging with both keys: the busiest tick there is.
void BM_TickWalkingAndDigging(benchmark::State& state) {
  Game g(1920, 1080);
  deskdig::SetKeyHeld('Z', true);
  deskdig::SetKeyHeld('X', true);
  int n = 0;
  for (auto _ : state) {
    const bool right = (n++ / 200) % 2 == 0;
    deskdig::SetKeyHeld(VK_RIGHT, right);
    deskdig::SetKeyHeld(VK_LEFT, !right);
    g.form->Timer1Timer(nullptr);
  }
}
BENCHMARK(BM_TickWalkingAndDigging);

}  // namespace

BENCHMARK_MAIN();
