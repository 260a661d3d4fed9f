// The blinking goal square and its pickup.
#pragma once

class TForm1;

// The goal's square, and how close the player's corner must come to its corner.
inline constexpr int kGoalSide = 12;
inline constexpr int kGoalReach = 12;

// Paints the goal on fifteen ticks of sixteen and shows the terrain on the last.
void BlinkGoal(TForm1& form);
// Scores when the goal's and the player's top-left corners are less than
// kGoalReach apart both ways, and moves the goal.
void CollectGoal(TForm1& form);
