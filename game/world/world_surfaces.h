// The world: the snapshot of the screen taken at start-up, the colour of open
// space, and the copies between the snapshot, the hole brush and the screen.
// Each operation is handed the main form, whose image controls own the bitmaps:
// Image1 the world snapshot, Image2 the debris sheet, Image3 the 8x8 hole brush.
#pragma once

#include "port/winapi.h"

class TForm1;

// Copies the whole screen into the world snapshot.
void CaptureWorld(TForm1& form);
// The colour of open space: the snapshot's pixel at the left edge, half-way down.
void SampleBackground(TForm1& form);
// One pixel of the world snapshot; CLR_INVALID outside it.
COLORREF WorldPixel(TForm1& form, int x, int y);
// Open space is exactly the background colour; everything else, off-screen
// included, is solid.
bool IsOpen(TForm1& form, int x, int y);
// Fills the hole brush by copying the background pixel, so it holds that pixel
// bit for bit.
void RefillHoleBrush(TForm1& form);
// An 8x8 hole: rounded (corners untouched) on the screen, the full square in the world.
void CarveHole(TForm1& form, int x, int y);
// Paints the world snapshot back over a rectangle of the screen.
void RestoreFromWorld(TForm1& form, int x, int y, int w, int h);
