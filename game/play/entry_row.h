// Where a life starts in its column, and where a figure that fell off the
// bottom comes back: row 0, unless no keys could ever move it from there.
//
// A figure at row 0 that is not rising (a life start, or a fall off the bottom)
// leaves its box on some tick exactly when one of these five pixels is open,
// for its box's left edge at column x:
//   - the foot (x+2, 12): it falls;
//   - the sides at its middle row, (x-1, 6) and (x+6, 6): it walks;
//   - the sides one step higher, (x-1, 4) and (x+6, 4): Up on solid footing
//     rises to row -2, the side probes of that same tick are read there, and
//     only then does the top put the figure back at row 0 (the head probe,
//     above the screen, has already ended the jump). So it walks out along the
//     top row.
// With all five solid, every tick ends as it began: at row 0 in column x, not
// rising, so the same five pixels decide the next tick. Digging cannot open
// them: a hole dug from row 0 or -2 covers rows 10 to 19, never rows 4 or 6,
// and columns x-6 to x+1 (Z) or x+6 to x+13 (X), never the foot's x+2.
// Such a figure is buried (under a top panel, or a title bar just below the
// top): it enters at the first even row below with open space for its whole
// height in the foot probe's column. A column with no such run keeps row 0.
#pragma once

class TForm1;

// Whether a figure at row 0, its box's left edge at column x, could never leave
// that place, against the world snapshot as it is now (holes included).
bool BuriedAtTheTop(TForm1& form, int x);

// The row for a figure whose box's left edge is column x.
int EntryRow(TForm1& form, int x);
