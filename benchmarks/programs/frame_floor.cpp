// The floor under the game's CPU figures: a bare X client that wakes on the
// game's 32 ms grid and sends what the game sends on it. No toolkit, no game.
// Runs until stopped.
//   frame_floor                  a standing frame, every tick
//   frame_floor --walking        a walking frame every tick: restore the old box, draw the figure
//   frame_floor --wake-only      nothing, every tick: what waking 31 times a second costs alone
//   frame_floor --blink          the goal's blink on the root and nothing else: waking on 2
//                                ticks in 16 only, to erase the square and to paint it again
//   frame_floor --blink-overlay  the same in a click-through ARGB overlay window like the game's
#include <ctime>
#include <string_view>

#include "floor_blink.h"
#include "floor_frame.h"

namespace {

constexpr long kTickNanoseconds = 32'000'000;
constexpr int kBlinkTicks = 16;  // the goal's blink period, as the game's blink counter

void Advance(timespec& t, int ticks) {
  t.tv_nsec += ticks * kTickNanoseconds;
  while (t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec -= 1'000'000'000;
    t.tv_sec += 1;
  }
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Sleeps until `ticks` ticks after `next`, and leaves `next` there. Ticks missed
// (the program was stopped) are not made up, as a Qt timer's are not.
void SleepTicks(timespec& next, int ticks) {
  Advance(next, ticks);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (Before(next, now)) {
    next = now;
    Advance(next, 1);
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

int Blink(deskdig::bench::FloorBlink::Surface surface) {
  deskdig::bench::FloorBlink blink;
  if (!blink.open(surface)) return 1;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    SleepTicks(next, kBlinkTicks - 1);
    blink.erase();
    SleepTicks(next, 1);
    blink.paint();
  }
}

}  // namespace

int main(int argc, char** argv) {
  using Surface = deskdig::bench::FloorBlink::Surface;
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--blink") return Blink(Surface::Root);
  if (mode == "--blink-overlay") return Blink(Surface::Overlay);
  const bool draw = mode != "--wake-only";
  deskdig::bench::FloorFrame frame;
  if (!frame.open(mode == "--walking")) return 1;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    SleepTicks(next, 1);
    if (draw) frame.send();
  }
}
