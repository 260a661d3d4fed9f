// deskdig_bench: every speed figure of deskdig in one run, next to its floors and
// a peer, ending in one report. Not a test: the exit status never depends on a
// figure, and it is not part of the test suite.
//
//   deskdig_bench [--parts=ticks,launch,timer,cpu] [--cpu-seconds=20] [--cpu-windows=5]
//                 [--launches=5] [--deskdig=PATH] [--benchmark_* flags of Google Benchmark]
//
// "cpu" measures every CPU run (cpu_plan.cpp), all taking turns; cpu-standing,
// cpu-overlay, cpu-sway, cpu-walk and cpu-floors pick some of them (with the peer
// or floor each is held against), still taking turns with each other. --cpu-windows is
// at least 5: one window moves too much for less. --deskdig is the program the
// launch, timer and CPU parts run; the ticks measure the sources this benchmark
// was built from.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "child_process.h"
#include "cpu_plan.h"
#include "program_runs.h"
#include "report.h"
#include "tick_benchmarks.h"

namespace {

using namespace deskdig::bench;

// Google Benchmark's own table, with the medians kept for the report.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  explicit KeepingReporter(std::map<std::string, double>& medians)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), medians_(medians) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::map<std::string, double>& medians_;
};

// One window moves by up to +-40% on a shared machine: a median needs this many.
constexpr int kLeastCpuWindows = 5;

struct Options {
  std::set<std::string> parts{"ticks", "launch", "timer", "cpu"};
  double cpuSeconds = 20;
  int cpuWindows = kLeastCpuWindows;
  int launches = 5;
  int intervals = 300;
  Programs programs{DESKDIG_BENCH_GAME, DESKDIG_BENCH_LAUNCH_FLOOR, DESKDIG_BENCH_FRAME_FLOOR,
                    DESKDIG_BENCH_QT_FRAME_FLOOR, deskdig::testing::FindProgram("xpenguins")};
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::optional<std::string> {
      if (arg.substr(0, name.size()) != name) return std::nullopt;
      return std::string(arg.substr(name.size()));
    };
    if (auto parts = value("--parts=")) {
      options.parts.clear();
      std::stringstream list(*parts);
      for (std::string part; std::getline(list, part, ',');) {
        if (kCpuParts.count(part) == 0 && part != "ticks" && part != "launch" && part != "timer") {
          std::fprintf(stderr, "deskdig_bench: unknown part '%s'\n", part.c_str());
          return false;
        }
        options.parts.insert(part);
      }
    } else if (auto seconds = value("--cpu-seconds=")) {
      options.cpuSeconds = std::atof(seconds->c_str());
    } else if (auto windows = value("--cpu-windows=")) {
      options.cpuWindows = std::max(kLeastCpuWindows, std::atoi(windows->c_str()));
    } else if (auto launches = value("--launches=")) {
      options.launches = std::atoi(launches->c_str());
    } else if (auto game = value("--deskdig=")) {
      options.programs.deskdig = *game;
    } else {
      std::fprintf(stderr, "deskdig_bench: unknown argument '%s'\n", argv[i]);
      return false;
    }
  }
  return true;
}

bool AnyCpuPart(const std::set<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return kCpuParts.count(part) != 0; });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Options options;
  if (!Parse(argc, argv, options)) return 2;

  Report report;
  report.machine = DescribeMachine();

  if (options.parts.count("ticks") != 0) {
    RegisterTickBenchmarks();
    KeepingReporter reporter(report.tickMicroseconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report.fastestFrameMicroseconds = FastestFrameMeans();
    EndTickBenchmarks();
  }
  if (options.parts.count("launch") != 0) {
    for (auto [w, h] : {std::pair{1280, 800}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
      std::fprintf(stderr, "launch to first frame at %dx%d...\n", w, h);
      report.launches.push_back(MeasureLaunch(options.programs, w, h, options.launches));
    }
  }
  if (options.parts.count("timer") != 0) {
    std::fprintf(stderr, "frame timer over %d intervals...\n", options.intervals);
    report.timer = MeasureTimer(options.programs, options.intervals);
  }
  if (AnyCpuPart(options.parts)) {
    const std::vector<CpuRun> runs = ChosenCpuRuns(options.programs, options.parts);
    std::fprintf(stderr, "CPU: %.0f s idle, then %.0f s for each of %zu programs by turns, in %d windows...\n",
                 options.cpuSeconds, options.cpuSeconds, runs.size(), options.cpuWindows);
    report.cpu = MeasureCpu(runs, options.cpuSeconds, options.cpuWindows);
    if (options.programs.toy.empty()) {
      CpuFigures missing;
      missing.name = "xpenguins -n 8";
      missing.role = CpuRole::Toy;
      missing.problem = "not installed (apt-get install xpenguins)";
      report.cpu.push_back(missing);
    }
  }
  report.machine.loadAtEnd = LoadAverage();
  PrintReport(report);
  return 0;
}
