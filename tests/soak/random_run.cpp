/*
 * Builds random desktop pictures and key sequences from seeds, then plays them through the game
 * tick by tick. Play paints the picture onto a headless screen, starts the game on it, and reseeds
 * rand so the goal and all later draws repeat. Invariants reads the global game state and the
 * world snapshot after each tick: state holds the cheap range checks, and world compares the whole
 * snapshot with the launch picture. A run stops at the first broken invariant. Its figures and a
 * Fingerprint of the final screen, world and state let two runs be compared exactly.
 */
#include "random_run.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>

#include "game/app/game_start.h"
#include "game/app/main_form.h"
#include "game_on_screen.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

namespace deskdig::soak {
namespace {

// Only the low 24 bits are kept, so the top byte of every colour is zero.
Pixel RandomColour(std::mt19937_64& rng) { return static_cast<Pixel>(rng() & 0x00FFFFFFu); }

int Uniform(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Clips the rectangle to the desktop, so callers may start it off the picture or let it run past
// the edge.
void Fill(Desktop& d, int x, int y, int w, int h, Pixel p) {
  const int x0 = std::max(0, x), x1 = std::min(d.width, x + w);
  const int y0 = std::max(0, y), y1 = std::min(d.height, y + h);
  // An empty or fully clipped column range fills nothing; an empty row range leaves the loop below
  // with no rows to run.
  if (x0 >= x1) return;
  for (int row = y0; row < y1; ++row) std::fill(d.pixels.begin() + row * d.width + x0, d.pixels.begin() + row * d.width + x1, p);
}

// Holds the launch picture by reference, so the Desktop must outlive the checker.
class Invariants {
 public:
  Invariants(const Desktop& launch, TForm1& form) : launch_(launch), form_(form) {
    // Taken once at construction, after the game start has set the screen width. Every later
    // playerX must keep this low bit.
    startParity_ = (game.screenWidth / 2) & 1;
  }

  // The cheap checks, after every tick.
  bool state(std::string& why) const {
    const int h = game.screenHeight;
    // playerY must stay even and leave at least 12 rows below it: on a 240-row screen, 0 through
    // 228.
    if (game.playerY % 2 != 0 || game.playerY < 0 || game.playerY > h - 12) return fail(why, "playerY", game.playerY);
    if ((game.playerX & 1) != startParity_) return fail(why, "playerX parity", game.playerX);
    if (game.jumpTicks < 0 || game.jumpTicks > 8) return fail(why, "jumpTicks", game.jumpTicks);
    if (game.lives < 0 || game.lives > 5) return fail(why, "lives", game.lives);
    if (game.score < 0) return fail(why, "score", game.score);
    int live = 0;
    for (int slot = 0; slot < kDebrisSlots; ++slot) {
      if (game.debrisLife[slot] < 0 || game.debrisLife[slot] > 7) return fail(why, "debrisLife", game.debrisLife[slot]);
      // Counts the slots whose life is not zero as live.
      live += game.debrisLife[slot] != 0;
    }
    if (live > 56) return fail(why, "live debris", live);
    // The pixel at the left edge, halfway down, must always read as the background colour.
    if (WorldPixel(form_, 0, h / 2) != game.backgroundColor) return fail(why, "background pixel", 0);
    return true;
  }

  // The world differs from the launch picture only where holes were carved, and a
  // hole holds only the background colour.
  bool world(std::string& why) const {
    for (int y = 0; y < launch_.height; ++y) {
      for (int x = 0; x < launch_.width; ++x) {
        const COLORREF now = WorldPixel(form_, x, y);
        // A pixel passes when it still has its launch colour or has become the background colour;
        // any third colour fails.
        if (now != launch_.pixels[y * launch_.width + x] && now != game.backgroundColor) {
          std::ostringstream out;
          out << "world pixel (" << x << ", " << y << ") changed to a non-background colour";
          why = out.str();
          return false;
        }
      }
    }
    return true;
  }

  int liveDebris() const {
    return static_cast<int>(std::count_if(std::begin(game.debrisLife), std::end(game.debrisLife), [](auto l) { return l != 0; }));
  }

 private:
  // Returns false so a check can end with return fail(...), and adds the player's position to the
  // message.
  static bool fail(std::string& why, const char* what, long value) {
    std::ostringstream out;
    out << what << " out of range: " << value << " (player " << game.playerX << ", " << game.playerY << ")";
    why = out.str();
    return false;
  }

  const Desktop& launch_;
  TForm1& form_;
  int startParity_;
};

// FNV-1a over the screen, the world snapshot and the whole game state but the
// screen's handle, which differs from run to run.
std::uint64_t Fingerprint(const std::vector<Pixel>& screen, TForm1& form) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&hash](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFF;
      hash *= 0x100000001b3ull;
    }
  };
  for (Pixel p : screen) mix(p);
  for (int y = 0; y < game.screenHeight; ++y) {
    for (int x = 0; x < game.screenWidth; ++x) mix(WorldPixel(form, x, y));
  }
  // Each 32-bit value goes through uint32_t first, so a negative one is hashed without sign
  // extension, its upper four bytes zero.
  for (std::int32_t v : {game.playerX, game.playerY, game.walkFrame, game.jumpTicks, game.goalX, game.goalY,
                         game.score, game.lives, static_cast<std::int32_t>(game.blinkCounter)}) {
    mix(static_cast<std::uint32_t>(v));
  }
  for (int slot = 0; slot < kDebrisSlots; ++slot) {
    for (std::int32_t v : {game.debrisX[slot], game.debrisY[slot], game.debrisDX[slot], game.debrisDY[slot],
                           static_cast<std::int32_t>(game.debrisLife[slot])}) {
      mix(static_cast<std::uint32_t>(v));
    }
  }
  return hash;
}

}  // namespace

Desktop RandomDesktop(std::uint64_t seed, int maxWidth, int maxHeight) {
  std::mt19937_64 rng(seed);
  Desktop d;
  // Mostly small screens, which play fast and meet every edge often; now and then a large one.
  const bool large = Uniform(rng, 0, 9) == 0;
  // Widths start at 13; a small screen is at most 320 by 240, or less when the maximum is smaller.
  d.width = large ? Uniform(rng, 13, maxWidth) : Uniform(rng, 13, std::min(maxWidth, 320));
  d.height = large ? Uniform(rng, 13, maxHeight) : Uniform(rng, 13, std::min(maxHeight, 240));
  const Pixel sky = RandomColour(rng);
  d.pixels.assign(static_cast<std::size_t>(d.width) * d.height, sky);
  const int rects = Uniform(rng, 0, 12);
  for (int i = 0; i < rects; ++i) {
    // About one rectangle in six takes the sky colour, painting open space back over earlier
    // shapes.
    const Pixel colour = Uniform(rng, 0, 5) == 0 ? sky : RandomColour(rng);
    // A rectangle may start up to 20 pixels off the top-left and is at most half the height plus
    // one tall: 1 to 7 rows when the desktop is 13 high.
    Fill(d, Uniform(rng, -20, d.width), Uniform(rng, -20, d.height), Uniform(rng, 1, d.width), Uniform(rng, 1, d.height / 2 + 1), colour);
  }
  const int lines = Uniform(rng, 0, 8);
  for (int i = 0; i < lines; ++i) {
    const int thickness = Uniform(rng, 1, 3);
    // Three lines in four are horizontal.
    const bool horizontal = Uniform(rng, 0, 3) != 0;
    const Pixel colour = RandomColour(rng) ^ 1u;  // never quite the sky: one bit off at least
    if (horizontal) {
      // If flipping the bit still gives the sky, the sky itself with its low bit flipped is used
      // instead.
      Fill(d, Uniform(rng, -10, d.width), Uniform(rng, 0, d.height - 1), Uniform(rng, 4, d.width), thickness, colour == sky ? sky ^ 1u : colour);
    } else {
      Fill(d, Uniform(rng, 0, d.width - 1), Uniform(rng, -10, d.height), thickness, Uniform(rng, 4, d.height), colour == sky ? sky ^ 1u : colour);
    }
  }
  return d;
}

std::vector<Input> RandomInputs(std::uint64_t seed, int ticks) {
  // XOR-ing the seed gives a stream different from the desktop's, though both come from the same
  // seed.
  std::mt19937_64 rng(seed ^ 0x9E3779B97F4A7C15ull);
  std::vector<Input> inputs(static_cast<std::size_t>(ticks));
  Input held = 0;
  for (auto& input : inputs) {
    // On about one tick in six, a new set of the six key bits is chosen and held until the next
    // change.
    if (Uniform(rng, 0, 5) == 0) held = static_cast<Input>(rng() & 0x3F);  // keys change every few ticks
    input = held;
    // Out of 401 equally likely values, one sets the reset bit and two set the suicide bit, so
    // both are never set on the same tick.
    const int menu = Uniform(rng, 0, 400);
    if (menu == 0) input |= 0x40;
    if (menu == 1 || menu == 2) input |= 0x80;
  }
  return inputs;
}

RunResult Play(const Desktop& desktop, const std::vector<Input>& inputs, unsigned randSeed, int fullCheckEvery) {
  RunResult result;
  HeadlessScreen screen(desktop.width, desktop.height);
  for (int y = 0; y < desktop.height; ++y) {
    // Painted pixel by pixel before the game starts, so the start finds this picture on the
    // screen.
    for (int x = 0; x < desktop.width; ++x) screen.paint({x, y, 1, 1}, desktop.pixels[y * desktop.width + x], false);
  }
  testing::GameOnScreen session(screen);
  TForm1* form = &session.start();
  // The game start seeded rand from the clock and placed the first goal with it.
  std::srand(randSeed);
  // The goal is placed again after srand, so its position depends only on randSeed.
  PlaceGoal();
  Invariants check(desktop, *form);

  constexpr int kKeys[] = {VK_UP, VK_LEFT, VK_RIGHT, 'Z', 'X', VK_DOWN};
  std::string why;
  // The loop ends after the first failing tick, so failure names the earliest broken invariant.
  for (std::size_t t = 0; t < inputs.size() && result.ok; ++t) {
    const Input input = inputs[t];
    // Bit k of the input holds or releases kKeys[k], in the order given in random_run.h.
    for (int k = 0; k < 6; ++k) SetKeyHeld(kKeys[k], (input >> k) & 1);
    // Each handler ends its batch of drawing, as the window shell has it.
    if (input & 0x40) {
      form->reset1Click(nullptr);
      FlushScreen();
    }
    if (input & 0x80) {
      form->sucide1Click(nullptr);
      FlushScreen();
    }
    // The count is taken before the tick; if more debris is live afterwards, the tick is counted
    // as one that carved a hole.
    const int liveBefore = check.liveDebris();
    form->Timer1Timer(nullptr);
    FlushScreen();
    ++result.ticks;
    if (check.liveDebris() > liveBefore) ++result.holes;
    result.maxLiveDebris = std::max(result.maxLiveDebris, check.liveDebris());
    // Tick indexes count from zero, so with fullCheckEvery 1000 the whole world is checked after t
    // = 999, 1999 and so on; 0 turns these checks off.
    const bool fullCheck = fullCheckEvery > 0 && (t + 1) % static_cast<std::size_t>(fullCheckEvery) == 0;
    if (!check.state(why) || (fullCheck && !check.world(why))) {
      result.ok = false;
      result.failure = "tick " + std::to_string(t) + ": " + why;
    }
  }
  // The world is compared once more after the last tick, even when fullCheckEvery is 0.
  if (result.ok && !check.world(why)) {
    result.ok = false;
    result.failure = "at the end: " + why;
  }
  // The score and fingerprint are filled in even when the run failed.
  result.score = game.score;
  result.fingerprint = Fingerprint(screen.pixels(), *form);
  return result;
}

}  // namespace deskdig::soak
