// The single pixels the player is moved by, relative to its box's top-left
// corner: the foot and head probes in the left middle column, just below and
// just above the box; the side probes one column outside each side, at the
// figure's middle row. Every move is one step of two pixels.
#pragma once

#include "game/play/player_glyph.h"

inline constexpr int kFootDX = 2, kFootDY = kFigureHeight;
inline constexpr int kHeadDX = 2, kHeadDY = -1;
inline constexpr int kLeftDX = -1, kRightDX = kFigureWidth, kSideDY = 6;

inline constexpr int kStep = 2;  // pixels per rise, fall or walk step
