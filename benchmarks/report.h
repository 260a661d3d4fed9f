// The one report the benchmark prints at the end: every figure next to its floor
// or peer and its target, and the machine it was measured on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "program_runs.h"

namespace deskdig::bench {

struct Machine {
  std::string cpuModel;
  unsigned cpus = 0;
  std::string kernel;
  std::string xvfb;
  std::string os;     // "Debian 12"
  std::string qt;     // the Qt libraries' package version
  std::string picom;  // its --version, or "no picom"
  std::string loadAtStart, loadAtEnd;  // 1, 5 and 15 minute load averages
  std::string date;
};

Machine DescribeMachine();
std::string LoadAverage();

struct Report {
  Machine machine;
  std::map<std::string, double> tickMicroseconds;  // by benchmark name, median of the repetitions
  std::map<std::string, double> fastestFrameMicroseconds;  // X11 ticks and floors, see FastestFrameMeans
  std::vector<LaunchFigures> launches;
  std::optional<TimerFigures> timer;
  std::vector<CpuFigures> cpu;  // the game first, then floors and peers
};

// The whole report, ending with PrintReadmeTable.
void PrintReport(const Report& report);
// The figures as a Markdown table for the README's "Speed" section, after a line
// that says the machine and the date.
void PrintReadmeTable(const Report& report);

}  // namespace deskdig::bench
