// The floor under the game's CPU figure: a bare X client that wakes every 32 ms
// and sends what a standing frame sends. No toolkit, no game. Runs until stopped.
// With --wake-only it sends nothing: what waking 31 times a second costs alone.
#include <ctime>
#include <string_view>

#include "standing_frame.h"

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
  const bool draw = !(argc > 1 && std::string_view(argv[1]) == "--wake-only");
  deskdig::bench::StandingFrame frame;
  if (!frame.open()) return 1;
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
