#include "game/play/quiet_ticks.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/play/digging.h"
#include "game/play/held_key.h"
#include "game/world/game_state.h"

namespace {

constexpr int kBlinkPeriod = 16;

bool AnyGameKeyHeld() {
  return Held(VK_UP) || Held(VK_LEFT) || Held(VK_RIGHT) || Held(kDigLeftKey) || Held(kDigRightKey);
}

}  // namespace

QuietTicks::Still QuietTicks::Now() {
  const bool flies = std::any_of(std::begin(game.debrisLife), std::end(game.debrisLife),
                                 [](std::int8_t life) { return life != 0; });
  return {game.playerX, game.playerY, game.walkFrame, game.jumpTicks, game.goalX, game.goalY, game.score,
          game.lives, flies};
}

void QuietTicks::BeforeTick() {
  ahead_ = 0;
  before_ = Now();
}

void QuietTicks::AfterTick() {
  ahead_ = 0;
  // The tick left the state as it found it, but for the blink counter, and dug
  // nothing (a dig throws debris): the next one starts from the same state, on
  // the same world, and draws the same pictures in the same places, each one
  // fixed whatever the screen showed, so it changes nothing. A held key might
  // be let go while the program sleeps, and the tick after that would not be
  // the same: with one held, no sleep.
  const Still after = Now();
  if (after != before_ || after.debrisFlies || AnyGameKeyHeld()) return;
  // But the blink: it erases on the tick that brings the counter to 0 and
  // paints again on the next; the ticks in between paint what is painted.
  if (game.blinkCounter != 0) ahead_ = kBlinkPeriod - 1 - game.blinkCounter;
}

void QuietTicks::Skip(int ticks) {
  game.blinkCounter = static_cast<std::uint8_t>((game.blinkCounter + ticks) % kBlinkPeriod);
}
