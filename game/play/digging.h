// Digging 8x8 holes diagonally below the figure, with Z (left) and X (right).
#pragma once

class TForm1;

inline constexpr int kDigLeftKey = 'Z';   // 90
inline constexpr int kDigRightKey = 'X';  // 88

// Polls the key once; digs when the ground below that side is solid and the
// side itself open.
void TryDig(TForm1& form, int digKey);
// Throws four pieces of the terrain as debris, then carves the hole at (x, y).
void DigHole(TForm1& form, int x, int y);
