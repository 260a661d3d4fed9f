// The targets the figures are held against, for the report and the README's
// table alike, so both always say the same.
#pragma once

#include <cstdio>
#include <optional>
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

// A CPU target: a run's figure held to a limit, shown next to the run in
// `beside` (its floor, or what it is compared with).
struct CpuTarget {
  enum class Holds {
    TotalPercent,  // the total (own + server + picom above idle), % of one core
    OwnPercent,    // the program's own share alone
    FloorRatio,    // the total over `beside`'s total
  };
  CpuRole role;
  CpuRole beside;
  Holds holds;
  double limit;
};

// Standing, the figure should sleep between the goal's blinks (two ticks in
// sixteen): then it costs next to nothing on the root and, in an overlay, what
// a bare client blinking a square in one costs. Walking, every tick sends a frame.
inline constexpr CpuTarget kStandingRootTarget{CpuRole::Standing, CpuRole::StandingFloor,
                                               CpuTarget::Holds::TotalPercent, 0.10};
inline constexpr CpuTarget kStandingOverlayTarget{CpuRole::StandingOverlay, CpuRole::StandingOverlayFloor,
                                                  CpuTarget::Holds::FloorRatio, 1.1};
// Only the game's own share: sway's, idle, wakes at the output's refresh rate and
// is within the noise of that idle.
inline constexpr CpuTarget kStandingSwayTarget{CpuRole::StandingSway, CpuRole::Standing,
                                               CpuTarget::Holds::OwnPercent, 0.10};
inline constexpr CpuTarget kWalkingTarget{CpuRole::Walking, CpuRole::WalkingFloor, CpuTarget::Holds::FloorRatio,
                                          1.5};

// The figure a target holds, from the run and what it is held beside; nothing
// when a floor it divides by is missing or zero.
inline std::optional<double> HeldFigure(const CpuTarget& target, const CpuFigures& run, const CpuFigures* beside) {
  switch (target.holds) {
    case CpuTarget::Holds::TotalPercent:
      return run.totalPercent;
    case CpuTarget::Holds::OwnPercent:
      return run.ownPercent;
    case CpuTarget::Holds::FloorRatio:
      if (beside == nullptr || beside->totalPercent <= 0) return std::nullopt;
      return run.totalPercent / beside->totalPercent;
  }
  return std::nullopt;
}

inline bool CpuMet(const CpuTarget& target, double held) { return held <= target.limit; }

// The target in words, after `atMost` ("<=" or "≤"): "<= 0.10%", "own <= 0.10%", "<= 1.1x the floor".
inline std::string CpuRule(const CpuTarget& target, const char* atMost) {
  char rule[64];
  switch (target.holds) {
    case CpuTarget::Holds::TotalPercent:
      std::snprintf(rule, sizeof rule, "%s %.2f%%", atMost, target.limit);
      break;
    case CpuTarget::Holds::OwnPercent:
      std::snprintf(rule, sizeof rule, "own %s %.2f%%", atMost, target.limit);
      break;
    case CpuTarget::Holds::FloorRatio:
      std::snprintf(rule, sizeof rule, "%s %.1fx the floor", atMost, target.limit);
      break;
  }
  return rule;
}

// The held figure as the rule states it: "0.052%" or "1.20x".
inline std::string HeldText(const CpuTarget& target, double held) {
  char text[32];
  std::snprintf(text, sizeof text, target.holds == CpuTarget::Holds::FloorRatio ? "%.2fx" : "%.3f%%", held);
  return text;
}

}  // namespace deskdig::bench
