// Which of the coming frame ticks are sure to change nothing (beyond the
// original game, which is woken for every tick), so that the program may sleep
// through them.
//
// A tick that leaves the game's state as it found it, with no key held and no
// debris in the air (the figure standing, in play), drew only fixed pictures:
// the goal (painted or, on one tick in sixteen, erased to the terrain) and the
// figure. The next tick starts from the same state and draws the same pictures
// in the same places, so it changes nothing on the screen (unless another
// program drew there meanwhile, which the shell learns from the screen) and
// nothing in the state but the blink counter, until the blink turns from
// painted to erased or back.
#pragma once

class QuietTicks {
 public:
  // Around every tick, both, in this order; a tick that throws is not quiet.
  void BeforeTick();
  void AfterTick();

  // How many ticks after the last one are sure to change nothing but the
  // blink counter: 0 unless that tick left the state as it found it, and
  // then up to the tick whose blink erases or paints the goal again.
  int Ahead() const { return ahead_; }

  // The ticks slept through: the blink counter goes on as they would have
  // moved it.
  static void Skip(int ticks);

 private:
  struct Still {
    int playerX, playerY, walkFrame, jumpTicks, goalX, goalY, score, lives;
    bool debrisFlies;
    bool operator==(const Still&) const = default;
  };
  static Still Now();

  Still before_{};
  int ahead_ = 0;
};
