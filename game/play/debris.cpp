/*
 * Each particle is erased by restoring the world under its last square, then moved by its old
 * velocity, pulled down, aged, and drawn from its slot's 4x4 piece of the debris sheet.
 */
#include "game/play/debris.h"

#include "game/app/main_form.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

void EraseDebris(TForm1& form) {
  for (int slot = 0; slot < kDebrisSlots; ++slot) {
    if (game.debrisLife[slot] == 0) continue;
    const int side = DebrisSide(game.debrisLife[slot]);
    RestoreFromWorld(form, game.debrisX[slot], game.debrisY[slot], side, side);
  }
}

void AdvanceDebris(TForm1& form) {
  for (int slot = 0; slot < kDebrisSlots; ++slot) {
    if (game.debrisLife[slot] == 0) continue;
    // Moved with the velocity from before this tick's gravity.
    const int x = game.debrisX[slot] + game.debrisDX[slot];
    const int y = game.debrisY[slot] + game.debrisDY[slot];
    game.debrisDY[slot] += 1;
    // From 7 the drawn sides run 4, 3, 3, 2, 2, 1; reaching 0 frees the slot without a draw.
    game.debrisLife[slot] = static_cast<std::int8_t>(game.debrisLife[slot] - 1);
    if (game.debrisLife[slot] == 0) continue;
    const int side = DebrisSide(game.debrisLife[slot]);
    BitBlt(game.screenDC, x, y, side, side, form.Image2->Canvas()->Handle(), 4 * slot, 0, SRCCOPY);
    game.debrisX[slot] = x;
    game.debrisY[slot] = y;
  }
}
