/*
 * Works out, after each tick, how many ticks the shell may sleep through. On waking, it hands the
 * ticks that went by to OnSkip.
 */
#include "forms/tick_sleep.h"

#include <algorithm>

#include "forms/forms.h"

int TickSleep::AfterTick(const std::function<bool()>& screenHasNews) {
  asleep_ = false;
  quiet_ = timer_.QuietTicksAhead && timer_.OnSkip ? timer_.QuietTicksAhead() : 0;
  if (quiet_ > 0 && screenHasNews && screenHasNews()) quiet_ = 0;
  asleep_ = quiet_ > 0;
  return quiet_;
}

void TickSleep::Wake(int passed) {
  if (!asleep_) return;
  asleep_ = false;
  // With 5 quiet ticks, passed = 8 skips 5, and passed = 0 skips nothing.
  const int skipped = std::clamp(passed, 0, quiet_);
  if (skipped > 0) timer_.OnSkip(skipped);
}
