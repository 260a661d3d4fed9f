/*
 * Holds the figure's two walking frames as 0/1 cells, row by row, and paints a frame as white
 * squares straight onto the screen.
 */
#include "game/play/player_glyph.h"

#include "game/world/game_state.h"

// clang-format off
const BYTE playerGlyphs[2 * kGlyphBytes] = {
    // frame 0: left leg out
    0, 1, 0,
    0, 1, 0,
    1, 1, 1,
    0, 1, 0,
    1, 1, 0,
    0, 1, 0,
    // frame 1: right leg out
    0, 1, 0,
    0, 1, 0,
    1, 1, 1,
    0, 1, 0,
    0, 1, 1,
    0, 1, 0,
};
// clang-format on

void DrawGlyph(int x, int y, const BYTE* glyph) {
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int column = 0; column < kGlyphColumns; ++column) {
      if (glyph[kGlyphColumns * row + column] != 0) {
        // Cell (1, 4) lands at (x+2, y+8).
        PatBlt(game.screenDC, x + kCellSide * column, y + kCellSide * row, kCellSide, kCellSide, WHITENESS);
      }
    }
  }
}
