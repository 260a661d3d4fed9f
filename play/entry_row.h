// Where a life starts in its column, and where a figure that fell off the bottom
// comes back: row 0, unless that start is buried (its foot probe and both side
// probes all solid, as under a top panel or a title bar), where the figure could
// neither fall, nor walk, nor dig. Then it enters at the first even row below
// with open space for its whole height in the probes' column. A column with no
// such run keeps row 0.
#pragma once

class TForm1;

// The row for a figure whose box's left edge is column x, against the world
// snapshot as it is now (holes included).
int EntryRow(TForm1& form, int x);
