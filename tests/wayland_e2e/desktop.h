// The desktop the game is played on under sway, painted as the wallpaper: sky,
// a panel across the top (over the top centre, where a life would start), a
// floor band along the bottom and a wall standing on it right of the centre.
// The game's own window floats in the floor band, away from where the figure
// goes; the click target, sky-coloured and so open space to the game, floats
// where the figure comes to stand.
#pragma once

#include <string>
#include <vector>

#include "pixels.h"

namespace deskdig::testing {

inline constexpr int kScreenWidth = 400;
inline constexpr int kScreenHeight = 260;

inline constexpr Pixel kSky = 0x00A56E3Au;     // #3a6ea5
inline constexpr Pixel kGround = 0x002B5A8Bu;  // #8b5a2b
inline constexpr Pixel kPanel = 0x00303030u;
inline constexpr Pixel kWallColour = 0x00707070u;

inline constexpr Box kTopPanel{0, 0, kScreenWidth, 28};
inline constexpr int kFloorTop = 200;  // even, so a falling figure lands exactly on it
inline constexpr Box kFloor{0, kFloorTop, kScreenWidth, kScreenHeight - kFloorTop};
inline constexpr Box kWall{320, 28, 20, kFloorTop - 28};  // its left column even: a figure walking right stops at it

inline constexpr int kStartColumn = kScreenWidth / 2;
inline constexpr int kRestRow = kFloorTop - kFigureHeight;
// Walking right, the figure's right probe (the column after its box) meets the wall.
inline constexpr int kWallStopColumn = kWall.x - kFigureWidth;

inline constexpr int kGameWindowX = 0, kGameWindowY = 232;
inline constexpr Box kClickTarget{160, 140, 80, 60};

// The wallpaper: the screen as the game finds it at its start.
Picture LaunchPicture();
Pixel LaunchPixel(int x, int y);

// sway's rules that place the game's window and the click target.
std::vector<std::string> WindowRules();

// 0x00bbggrr as "#rrggbb".
std::string HexColour(Pixel pixel);

}  // namespace deskdig::testing
