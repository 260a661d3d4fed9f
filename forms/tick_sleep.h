// Sleeping through a form timer's quiet ticks (beyond the original program,
// which is woken for every tick): the bookkeeping every shell shares, whatever
// tells it the time.
//
// The ticks stay on their grid. Right after a tick has run and its drawing has
// gone out, the shell asks the timer how many of the coming ticks are sure to
// change nothing (TTimer::QuietTicksAhead) and, unless the screen has news
// (another program drew over the game's drawing, a compositor came or went),
// sleeps through them. It wakes for the first tick that may change something,
// or earlier for anything that may change the outcome (a key, a menu command,
// news from the screen). Either way the ticks that came while it slept are
// handed to TTimer::OnSkip before anything else runs, so the program's counters
// stand where the skipped ticks would have left them, and the grid goes on from
// the next tick due.
#pragma once

#include <functional>

class TTimer;

class TickSleep {
 public:
  explicit TickSleep(TTimer& timer) : timer_(timer) {}

  // Right after a tick: starts a sleep when the timer knows of quiet ticks
  // ahead and `screenHasNews` (asked only then; may be empty) says there is
  // none. Returns how many ticks the sleep may last (0: no sleep).
  int AfterTick(const std::function<bool()>& screenHasNews);

  bool asleep() const { return asleep_; }
  int quietTicks() const { return asleep_ ? quiet_ : 0; }

  // Ends the sleep, if there is one: `passed` grid ticks have come since it
  // began (capped at the quiet ones); they go to OnSkip.
  void Wake(int passed);

 private:
  TTimer& timer_;
  bool asleep_ = false;
  int quiet_ = 0;
};
