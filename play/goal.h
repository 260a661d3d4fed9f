// The blinking goal square and its pickup.
#pragma once

class TForm1;

// Paints the goal on fifteen ticks of sixteen and shows the terrain on the last.
void BlinkGoal(TForm1& form);
// Scores when the goal's and the player's top-left corners are less than 12
// apart both ways, and moves the goal.
void CollectGoal(TForm1& form);
