// The player's stick figure: glyphs of 3 x 6 cells, each cell a 2x2 white square.
#pragma once

#include "port/winapi.h"

inline constexpr int kGlyphColumns = 3;
inline constexpr int kGlyphRows = 6;
inline constexpr int kGlyphBytes = kGlyphColumns * kGlyphRows;  // top row first
inline constexpr int kCellSide = 2;

// The player's box: exactly the extent of the figure.
inline constexpr int kFigureWidth = kGlyphColumns * kCellSide;  // 6
inline constexpr int kFigureHeight = kGlyphRows * kCellSide;    // 12

// Two walking frames, 18 bytes each; they differ only in the legs (cell row 4).
extern const BYTE playerGlyphs[2 * kGlyphBytes];

// Paints every non-zero cell of the glyph white on the screen, top-left at (x, y);
// zero cells let the screen show through.
void DrawGlyph(int x, int y, const BYTE* glyph);
