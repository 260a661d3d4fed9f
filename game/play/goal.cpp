/*
 * Blinks the goal from a 4-bit counter and scores when the player comes near, erasing the old
 * square before the goal moves.
 */
#include "game/play/goal.h"

#include <cstdlib>

#include "game/app/game_start.h"
#include "game/app/main_form.h"
#include "game/world/game_state.h"

void BlinkGoal(TForm1& form) {
  // The counter wraps from 15 to 0, so one tick in sixteen restores the terrain.
  game.blinkCounter = static_cast<std::uint8_t>((game.blinkCounter + 1) & 0x0F);
  if (game.blinkCounter != 0) {
    // Two overlapping rectangles: the 12x12 square without its corner pixels.
    PatBlt(game.screenDC, game.goalX + 1, game.goalY, kGoalSide - 2, kGoalSide, WHITENESS);
    PatBlt(game.screenDC, game.goalX, game.goalY + 1, kGoalSide, kGoalSide - 2, WHITENESS);
  } else {
    EraseGoal(form);
  }
}

void CollectGoal(TForm1& form) {
  if (std::abs(game.goalX - game.playerX) >= kGoalReach || std::abs(game.goalY - game.playerY) >= kGoalReach) return;
  EraseGoal(form);
  game.score += 1;
  UpdateCaption(form);
  PlaceGoal();
}
