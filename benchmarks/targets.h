// The targets the figures are held against, for the report and the README's
// table alike, so both always say the same.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "program_runs.h"
#include "statistics.h"

namespace deskdig::bench {

inline constexpr double kTickRatio = 1.5;
inline constexpr double kLaunchOverFloorMs = 50;  // up to 1920x1080
inline constexpr double kLaunchRatioAt4K = 1.5;
inline constexpr double kResidentHeadroomMiB = 40;
inline constexpr double kTimerMeanMs = 32.0;
inline constexpr double kTimerP99Ms = 36;
inline constexpr double kCpuPercent = 0.35;  // standing, the game and its X server (and picom) above idle
inline constexpr double kCpuShareOfToy = 0.5;
inline constexpr double kWalkingRatio = 1.5;  // walking, against the bare client sending the same frames

inline const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// The launch target at this screen size, against the floor's median.
struct LaunchTarget {
  double limitMs;
  std::string rule;  // e.g. "floor + 50 ms"
};
inline LaunchTarget LaunchTargetFor(const LaunchFigures& l) {
  const double floor = Median(l.floorMs);
  char rule[48];
  if (l.width >= 3840) {
    std::snprintf(rule, sizeof rule, "%.1fx the floor", kLaunchRatioAt4K);
    return {kLaunchRatioAt4K * floor, rule};
  }
  std::snprintf(rule, sizeof rule, "the floor + %.0f ms", kLaunchOverFloorMs);
  return {floor + kLaunchOverFloorMs, rule};
}

inline double ResidentLimitMiB(const LaunchFigures& l) {
  return static_cast<double>(l.width) * l.height * 4 / (1 << 20) + kResidentHeadroomMiB;
}

// The measured run in that role; nullptr when it was not run or has no figures.
inline const CpuFigures* FindCpu(const std::vector<CpuFigures>& cpu, CpuRole role) {
  for (const CpuFigures& c : cpu) {
    if (c.role == role) return c.problem.empty() ? &c : nullptr;
  }
  return nullptr;
}

// The standing target: at most kCpuPercent, and at most half of the toy's total.
inline bool StandingMet(const CpuFigures& game, const CpuFigures* toy) {
  const bool belowToy = toy == nullptr || game.totalPercent <= kCpuShareOfToy * toy->totalPercent;
  return game.totalPercent <= kCpuPercent && belowToy;
}

}  // namespace deskdig::bench
