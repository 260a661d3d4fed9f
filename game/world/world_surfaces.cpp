/*
 * Keeps the start-up screen snapshot in Image1 as the terrain map: probes read its pixels, holes
 * are carved into it, and erasing anything on screen copies it back. The screen and the snapshot
 * differ only where the goal, the figure and debris are drawn.
 */
#include "game/world/world_surfaces.h"

#include "game/app/main_form.h"
#include "game/world/game_state.h"

namespace {
// A surface's device context is fetched for every use and never kept.
HDC WorldDC(TForm1& form) { return form.Image1->Canvas()->Handle(); }
}  // namespace

void CaptureWorld(TForm1& form) {
  BitBlt(WorldDC(form), 0, 0, game.screenWidth, game.screenHeight, game.screenDC, 0, 0, SRCCOPY);
}

void SampleBackground(TForm1& form) { game.backgroundColor = WorldPixel(form, 0, game.screenHeight / 2); }

COLORREF WorldPixel(TForm1& form, int x, int y) { return form.Image1->Canvas()->Pixels(x, y); }

bool IsOpen(TForm1& form, int x, int y) { return WorldPixel(form, x, y) == game.backgroundColor; }

void RefillHoleBrush(TForm1& form) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Each pixel is copied from the same sample point SampleBackground read, so carved pixels
      // compare equal to the background in IsOpen.
      BitBlt(form.Image3->Canvas()->Handle(), column, row, 1, 1, WorldDC(form), 0, game.screenHeight / 2, SRCCOPY);
    }
  }
}

void CarveHole(TForm1& form, int x, int y) {
  HDC brush = form.Image3->Canvas()->Handle();
  BitBlt(game.screenDC, x + 1, y, 6, 8, brush, 0, 0, SRCCOPY);
  BitBlt(game.screenDC, x, y + 1, 8, 6, brush, 0, 0, SRCCOPY);
  BitBlt(WorldDC(form), x, y, 8, 8, brush, 0, 0, SRCCOPY);
}

void RestoreFromWorld(TForm1& form, int x, int y, int w, int h) {
  BitBlt(game.screenDC, x, y, w, h, WorldDC(form), x, y, SRCCOPY);
}
