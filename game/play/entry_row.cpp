#include "game/play/entry_row.h"

#include "game/app/main_form.h"
#include "game/play/player_glyph.h"
#include "game/play/probes.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

bool BuriedAtTheTop(TForm1& form, int x) {
  // The side probes of a tick that walks at row 0, and of one that jumps from it.
  for (const int sideY : {kSideDY, kSideDY - kStep}) {
    if (IsOpen(form, x + kLeftDX, sideY) || IsOpen(form, x + kRightDX, sideY)) return false;
  }
  return !IsOpen(form, x + kFootDX, kFootDY);
}

int EntryRow(TForm1& form, int x) {
  if (!BuriedAtTheTop(form, x)) return 0;
  // One pass down the foot probe's column, counting the open pixels in a row.
  const int column = x + kFootDX;
  int openRun = 0;
  for (int y = 0; y < game.screenHeight; ++y) {
    openRun = IsOpen(form, column, y) ? openRun + 1 : 0;
    if (openRun < kFigureHeight) continue;
    const int top = y - kFigureHeight + 1;
    if (top >= 2 && top % 2 == 0) return top;
    // An odd top: the run must reach one row further for the even row below it.
  }
  return 0;
}
