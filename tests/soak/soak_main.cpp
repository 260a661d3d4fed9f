// The long random run: many random desktops, a million ticks, figures printed.
// Not part of the test suite; build target `soak`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random_run.h"

int main(int argc, char** argv) {
  int desktops = 100;
  long totalTicks = 1'000'000;
  std::uint64_t firstSeed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--desktops")) desktops = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--ticks")) totalTicks = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed")) firstSeed = std::strtoull(argv[i + 1], nullptr, 10);
    else {
      std::fprintf(stderr, "usage: soak [--desktops N] [--ticks N] [--seed S]\n");
      return 2;
    }
  }
  if (desktops < 1) desktops = 1;
  const int ticksEach = static_cast<int>(totalTicks / desktops);
  long ticks = 0, holes = 0, score = 0;
  int maxDebris = 0, failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < desktops; ++i) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
    const auto desktop = deskdig::soak::RandomDesktop(seed, 3840, 2160);
    const auto result = deskdig::soak::Play(desktop, deskdig::soak::RandomInputs(seed, ticksEach),
                                            static_cast<unsigned>(seed), 1000);
    ticks += result.ticks;
    holes += result.holes;
    score += result.score;
    if (result.maxLiveDebris > maxDebris) maxDebris = result.maxLiveDebris;
    if (!result.ok) {
      ++failures;
      std::printf("FAIL seed %llu (%dx%d): %s\n", static_cast<unsigned long long>(seed), desktop.width,
                  desktop.height, result.failure.c_str());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("desktops %d, ticks %ld, digging ticks %ld, goals %ld, most live debris %d\n", desktops, ticks, holes,
              score, maxDebris);
  std::printf("%.1f s, %.0f ticks/s, failures %d\n", seconds, static_cast<double>(ticks) / seconds, failures);
  return failures == 0 ? 0 : 1;
}
