// Seeded random play on random desktops; every invariant holds after every tick.
// A failure names the seed: `soak --seed N --desktops 1` replays it.
#include <gtest/gtest.h>

#include "soak/random_run.h"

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

TEST(RandomRuns, ARunRepeatsExactlyFromItsSeed) {
  const Desktop desktop = RandomDesktop(7, 320, 240);
  const auto inputs = RandomInputs(7, 2000);
  const RunResult first = Play(desktop, inputs, 7, 0);
  const RunResult second = Play(desktop, inputs, 7, 0);
  EXPECT_EQ(first.score, second.score);
  EXPECT_EQ(first.holes, second.holes);
  EXPECT_EQ(first.maxLiveDebris, second.maxLiveDebris);
}

}  // namespace
}  // namespace deskdig::soak
