// Seeded random play on random desktops; every invariant holds after every tick.
// A failure names the seed: `soak --seed N --desktops 1` replays it.
#include <gtest/gtest.h>

#include "random_run.h"

namespace deskdig::soak {
namespace {

TEST(RandomRuns, InvariantsHoldOnRandomDesktops) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Desktop desktop = RandomDesktop(seed, 3840, 2160);
    const bool small = desktop.width * desktop.height <= 100'000;
    const RunResult result = Play(desktop, RandomInputs(seed, small ? 3000 : 600), static_cast<unsigned>(seed),
                                  small ? 50 : 0);
    ASSERT_TRUE(result.ok) << "seed " << seed << " (" << desktop.width << "x" << desktop.height
                           << "): " << result.failure;
  }
}

// The outcome of one seeded run, recorded: state left behind by an earlier run (a
// key still held, a counter not reset, the clock's seed) would change it.
TEST(RandomRuns, ARunRepeatsExactlyFromItsSeed) {
  const Desktop desktop = RandomDesktop(7, 320, 240);
  const auto inputs = RandomInputs(7, 2000);
  auto expectRecorded = [](const RunResult& run, const char* which) {
    EXPECT_TRUE(run.ok) << which << ": " << run.failure;
    EXPECT_EQ(run.score, 3) << which;
    EXPECT_EQ(run.holes, 205) << which;
    EXPECT_EQ(run.maxLiveDebris, 24) << which;
    EXPECT_EQ(run.fingerprint, 4484367296815827565u) << which;
  };
  expectRecorded(Play(desktop, inputs, 7, 0), "first run");
  // Another run in between, which ends holding keys, mid-jump, with debris in flight.
  const RunResult other = Play(RandomDesktop(3, 320, 240), RandomInputs(3, 777), 3, 0);
  ASSERT_TRUE(other.ok) << other.failure;
  expectRecorded(Play(desktop, inputs, 7, 0), "after another run");
}

}  // namespace
}  // namespace deskdig::soak
