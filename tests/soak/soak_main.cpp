// The long random run: many random desktops, a million ticks, figures printed.
// Not part of the test suite; build target `soak`.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random_run.h"

namespace {

// Printed to stdout for --help, and to stderr after each complaint.
constexpr char kUsage[] =
    "usage: soak [--desktops N] [--ticks N] [--seed S]\n"
    "  --desktops N  random desktops to play on, 1 to 1000000 (default 100)\n"
    "  --ticks N     ticks in all, shared out among the desktops, at most 100000000\n"
    "                a desktop (default 1000000)\n"
    "  --seed S      the first desktop's seed; desktop i has S + i (default 1).\n"
    "                A failure names its seed: --seed S --desktops 1 replays it.\n";

// Keeps the ticks for each desktop within what an int can hold, since Play takes them as an int.
constexpr long long kMostTicksEach = 100'000'000;

// A whole decimal number within [low, high], or nothing.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  // errno is cleared first, so an out-of-range value (ERANGE) is told apart from a good parse.
  errno = 0;
  const long long parsed = std::strtoll(text, &end, 10);
  // Refuses empty text (end == text), trailing characters, overflow, and values outside [low,
  // high].
  if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

int Usage(const char* complaint) {
  std::fprintf(stderr, "soak: %s\n%s", complaint, kUsage);
  // Exit status 2 marks a usage error, apart from 1 for failed runs.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long long desktops = 100;
  long long totalTicks = 1'000'000;
  long long firstSeed = 1;
  // Arguments are read as option-and-value pairs, so --help counts only where an option is
  // expected.
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option != "--desktops" && option != "--ticks" && option != "--seed") {
      return Usage(("unknown option " + option).c_str());
    }
    if (i + 1 >= argc) return Usage(("missing the value of " + option).c_str());
    const char* value = argv[i + 1];
    bool good = false;
    if (option == "--desktops") {
      good = ParseNumber(value, 1, 1'000'000, desktops);
    } else if (option == "--ticks") {
      good = ParseNumber(value, 1, std::numeric_limits<long long>::max(), totalTicks);
    } else {
      good = ParseNumber(value, 0, std::numeric_limits<long long>::max(), firstSeed);
    }
    if (!good) return Usage(("not a valid value for " + option + ": " + value).c_str());
  }
  // The ticks are shared out by integer division, and the remainder is dropped: 1,000,001 ticks
  // over 100 desktops gives 10,000 each. The check comes before the cast to int.
  if (totalTicks / desktops > kMostTicksEach) return Usage("more ticks a desktop than the run can hold");
  const int ticksEach = static_cast<int>(totalTicks / desktops);

  long ticks = 0, holes = 0, score = 0;
  int maxDebris = 0, failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long long i = 0; i < desktops; ++i) {
    // The sum is taken in unsigned arithmetic, so a very large first seed wraps around instead of
    // overflowing.
    const std::uint64_t seed = static_cast<std::uint64_t>(firstSeed) + static_cast<std::uint64_t>(i);
    const auto desktop = deskdig::soak::RandomDesktop(seed, 3840, 2160);
    const auto result = deskdig::soak::Play(desktop, deskdig::soak::RandomInputs(seed, ticksEach),
                                            static_cast<unsigned>(seed), 1000);
    ticks += result.ticks;
    holes += result.holes;
    score += result.score;
    // Holds the largest count of live debris seen on any one desktop.
    if (result.maxLiveDebris > maxDebris) maxDebris = result.maxLiveDebris;
    if (!result.ok) {
      ++failures;
      // The seed is printed so that --seed with --desktops 1 replays this desktop alone.
      std::printf("FAIL seed %llu (%dx%d): %s\n", static_cast<unsigned long long>(seed), desktop.width,
                  desktop.height, result.failure.c_str());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("desktops %lld, ticks %ld, digging ticks %ld, goals %ld, most live debris %d\n", desktops, ticks, holes,
              score, maxDebris);
  std::printf("%.1f s, %.0f ticks/s, failures %d\n", seconds, static_cast<double>(ticks) / seconds, failures);
  // Returns 1 if any desktop failed; the run still goes through every desktop first.
  return failures == 0 ? 0 : 1;
}
