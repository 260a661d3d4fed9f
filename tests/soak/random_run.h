// Seeded random play on random desktops, with the game's invariants checked after
// every tick. The same runner serves the short run in the test suite, the long
// soak run and the fuzzer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_screen.h"

namespace deskdig::soak {

// A desktop picture: size, the pixels, row by row.
struct Desktop {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
};

// Random rectangles and 1..3 pixel lines on odd and even rows, with the sampled
// background colour as open space.
Desktop RandomDesktop(std::uint64_t seed, int maxWidth, int maxHeight);

// One tick's input: bit 0 Up, 1 Left, 2 Right, 3 Z, 4 X, 5 Down; 6 reset, 7 suicide
// (run before the tick, as the menu runs between ticks).
using Input = std::uint8_t;
std::vector<Input> RandomInputs(std::uint64_t seed, int ticks);

struct RunResult {
  bool ok = true;
  std::string failure;  // the first broken invariant, with the tick
  long ticks = 0;
  long holes = 0;       // ticks on which the world changed
  int maxLiveDebris = 0;
  int score = 0;
  std::uint64_t fingerprint = 0;  // of the final screen, world and game state
};

// Plays `inputs` on `desktop`; `randSeed` seeds rand() after the game start, and
// the first goal is placed again from it, so a run repeats exactly. `fullCheckEvery` is how often the whole snapshot is
// compared with the launch picture (0: only at the end).
RunResult Play(const Desktop& desktop, const std::vector<Input>& inputs, unsigned randSeed, int fullCheckEvery);

}  // namespace deskdig::soak
