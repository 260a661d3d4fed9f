// Starting a game and a life, the goal's place, the status line and the two
// menu commands' shared pieces.
#pragma once

class TForm1;

inline constexpr int kLivesPerGame = 5;
// A screen must be larger than the goal square (12) in each direction.
inline constexpr int kMinScreenSide = 13;

// The game start, run once by the main form's constructor.
void StartGame(TForm1& form);
void StartLife(TForm1& form);
void PlaceGoal();
void EraseGoal(TForm1& form);
void UpdateCaption(TForm1& form);
