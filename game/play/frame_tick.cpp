// One frame of play, run by the 32 ms timer: fifteen steps in a fixed order.
#include "game/app/main_form.h"
#include "game/play/debris.h"
#include "game/play/digging.h"
#include "game/play/goal.h"
#include "game/play/entry_row.h"
#include "game/play/held_key.h"
#include "game/play/player_glyph.h"
#include "game/play/probes.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

namespace {

constexpr int kJumpRisingTicks = 9;

}  // namespace

void TForm1::Timer1Timer(TObject*) {
  // 1. Where the player stands as the tick begins.
  const int startX = game.playerX;
  const int startY = game.playerY;
  bool moved = false;

  // 2. Take away the debris the previous tick drew.
  EraseDebris(*this);

  // 3. The pixel under the feet, before anything moves.
  const bool footOpen = IsOpen(*this, game.playerX + kFootDX, game.playerY + kFootDY);

  // 4. A jump starts only from solid footing.
  if (Held(VK_UP) && game.jumpTicks == 0 && !footOpen) game.jumpTicks = kJumpRisingTicks;

  // 5. Rise, fall or stay. The first rise is not checked above the head.
  if (game.jumpTicks != 0) {
    game.jumpTicks -= 1;
    game.playerY -= kStep;
    if (!IsOpen(*this, game.playerX + kHeadDX, game.playerY + kHeadDY)) game.jumpTicks = 0;
    moved = true;
  } else if (footOpen) {
    game.playerY += kStep;
    moved = true;
  }

  // 6. and 7. Walk left, then right, probing at the height after the vertical move.
  if (Held(VK_LEFT) && IsOpen(*this, game.playerX + kLeftDX, game.playerY + kSideDY)) {
    game.playerX -= kStep;
    game.walkFrame = (game.walkFrame + 1) % 2;
    moved = true;
  }
  if (Held(VK_RIGHT) && IsOpen(*this, game.playerX + kRightDX, game.playerY + kSideDY)) {
    game.playerX += kStep;
    game.walkFrame = (game.walkFrame + 1) % 2;
    moved = true;
  }

  // 8. and 9. Dig below-left with Z, then below-right with X.
  TryDig(*this, kDigLeftKey);
  TryDig(*this, kDigRightKey);

  // 10. Off the top: back to the top row. Off the bottom: in again at the top of
  // the same column, below whatever would bury the figure there.
  if (game.playerY < 0) {
    game.playerY = 0;
  } else if (game.playerY > game.screenHeight - kFigureHeight) {
    game.playerY = EntryRow(*this, game.playerX);
  }

  // 11. and 12. The goal blinks, then is tested against this frame's position.
  BlinkGoal(*this);
  CollectGoal(*this);

  // 13. Erase the figure where it stood, only if it moved.
  if (moved) RestoreFromWorld(*this, startX, startY, kFigureWidth, kFigureHeight);

  // 14. The figure, every tick.
  DrawGlyph(game.playerX, game.playerY, &playerGlyphs[game.walkFrame * kGlyphBytes]);

  // 15. Debris moves, ages and is drawn last, over everything else.
  AdvanceDebris(*this);
}
