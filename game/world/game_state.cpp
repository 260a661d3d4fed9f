/*
 * The single shared game state, value-initialized to zeros.
 */
#include "game/world/game_state.h"

GameState game{};

void ResetGameStateForTests() { game = GameState{}; }
