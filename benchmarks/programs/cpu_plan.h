// Which CPU runs a choice of parts asks for: "cpu" for all of them, or some of
// cpu-standing, cpu-overlay, cpu-sway, cpu-walk and cpu-floors, each with the peer or floor
// its target is held against. MeasureCpu then lets them all take turns.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "program_runs.h"

namespace deskdig::bench {

inline const std::set<std::string> kCpuParts{"cpu", "cpu-standing", "cpu-overlay", "cpu-sway", "cpu-walk", "cpu-floors"};

std::vector<CpuRun> ChosenCpuRuns(const Programs& programs, const std::set<std::string>& parts);

}  // namespace deskdig::bench
