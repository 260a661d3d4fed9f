#include "game/play/digging.h"

#include <cstdlib>

#include "game/app/main_form.h"
#include "game/play/held_key.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

namespace {

// Where each key probes and digs, relative to the player's top-left corner. The
// solid probe is the hole's third column and third row; the open probe is in the
// same column at the figure's middle row.
struct DigSide {
  int key;
  int probeDX;  // column of both probes
  int holeDX;   // the hole's left edge
};
constexpr DigSide kLeft{kDigLeftKey, -4, -6};
constexpr DigSide kRight{kDigRightKey, 8, 6};
constexpr int kSolidProbeDY = 14;
constexpr int kOpenProbeDY = 6;
constexpr int kHoleDY = 12;
constexpr int kPiecesPerHole = 4;

int LowestFreeSlot() {
  for (int slot = 0; slot < kDebrisSlots; ++slot) {
    if (game.debrisLife[slot] == 0) return slot;
  }
  return -1;
}

}  // namespace

void TryDig(TForm1& form, int digKey) {
  const DigSide& side = digKey == kDigLeftKey ? kLeft : kRight;
  if (!Held(side.key)) return;
  const int x = game.playerX + side.probeDX;
  if (IsOpen(form, x, game.playerY + kSolidProbeDY)) return;   // nothing to dig
  if (!IsOpen(form, x, game.playerY + kOpenProbeDY)) return;   // no room
  DigHole(form, game.playerX + side.holeDX, game.playerY + kHoleDY);
}

void DigHole(TForm1& form, int x, int y) {
  for (int attempt = 0; attempt < kPiecesPerHole; ++attempt) {
    const int slot = LowestFreeSlot();
    if (slot < 0) continue;
    game.debrisLife[slot] = 7;
    game.debrisX[slot] = x + 3;
    game.debrisY[slot] = y + 3;
    game.debrisDX[slot] = std::rand() % 9 - 4;
    game.debrisDY[slot] = -(std::rand() % 4) - 2;
    const int oy = std::rand() % 4;
    const int ox = std::rand() % 4;
    // The piece shows the terrain as it was before this dig.
    BitBlt(form.Image2->Canvas()->Handle(), 4 * slot, 0, 4, 4, form.Image1->Canvas()->Handle(), x + ox, y + oy,
           SRCCOPY);
  }
  CarveHole(form, x, y);
}
