// All of the game's state: one set of variables that lives as long as the process
// and is all zeros when it starts.
#pragma once

#include <cstdint>

#include "port/winapi.h"

inline constexpr int kDebrisSlots = 64;

struct GameState {
  std::int32_t screenWidth;
  std::int32_t screenHeight;
  COLORREF backgroundColor;
  std::int32_t playerX;
  std::int32_t playerY;
  std::int32_t walkFrame;
  std::int32_t jumpTicks;
  std::int32_t goalX;
  std::int32_t goalY;
  std::int32_t score;
  std::int32_t lives;
  std::int32_t debrisX[kDebrisSlots];
  std::int32_t debrisY[kDebrisSlots];
  std::int32_t debrisDX[kDebrisSlots];
  std::int32_t debrisDY[kDebrisSlots];
  std::int8_t debrisLife[kDebrisSlots];
  std::uint8_t blinkCounter;
  HDC screenDC;
};

extern GameState game;

// Back to the process's start-up zeros. Only tests call this.
void ResetGameStateForTests();
