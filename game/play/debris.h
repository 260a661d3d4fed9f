// The debris a hole throws: 64 slots of small squares that fly, fall and shrink.
#pragma once

class TForm1;

// Restores from the world what each live particle drew last tick.
void EraseDebris(TForm1& form);
// Moves, ages and draws every live particle.
void AdvanceDebris(TForm1& form);

// A particle's side in pixels at a given life: 4 down to 1.
constexpr int DebrisSide(int life) { return life / 2 + 1; }
