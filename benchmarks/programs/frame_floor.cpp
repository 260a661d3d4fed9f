// The floor under the game's CPU figures: a bare X client that wakes every 32 ms
// and sends what a frame of the game sends. No toolkit, no game. Runs until
// stopped.
//   frame_floor              a standing frame
//   frame_floor --walking    a walking frame: restore the old box, draw the figure
//   frame_floor --wake-only  nothing: what waking 31 times a second costs alone
#include <ctime>
#include <string_view>

#include "floor_frame.h"

namespace {

constexpr long kFrameNanoseconds = 32'000'000;

void Advance(timespec& t) {
  t.tv_nsec += kFrameNanoseconds;
  if (t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec -= 1'000'000'000;
    t.tv_sec += 1;
  }
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const bool draw = mode != "--wake-only";
  deskdig::bench::FloorFrame frame;
  if (!frame.open(mode == "--walking")) return 1;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    Advance(next);
    // Frames missed (the program was stopped) are not made up, as a Qt timer's.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (Before(next, now)) {
      next = now;
      Advance(next);
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    if (draw) frame.send();
  }
}
