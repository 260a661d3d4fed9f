#include "program_runs.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include <X11/keysym.h>

#include "bench_desktop.h"
#include "game_keys.h"
#include "stage.h"

namespace deskdig::bench {

using std::chrono::milliseconds;
using testing::ChildProcess;

namespace {

struct Write {
  double ms;
  int fd;
};

// writev calls in a perf trace or strace log, in the order they were made.
std::vector<Write> ParseWrites(const std::string& path, bool perf) {
  // perf trace: "   31.423 ( 0.025 ms): deskdig/14135 writev(fd: 4, vec: ..."
  // strace -ttt: "1797080245.665871 writev(4, [..."
  static const std::regex perfLine(R"(^\s*([0-9.]+) \(\s*[0-9.]+ ms\): \S+ writev\(fd: (\d+),)");
  static const std::regex straceLine(R"(^(\d+\.\d+) writev\((\d+),)");
  std::vector<Write> writes;
  std::ifstream in(path);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!std::regex_search(line, m, perf ? perfLine : straceLine)) continue;
    const double t = std::stod(m[1].str());
    writes.push_back({perf ? t : t * 1000.0, std::stoi(m[2].str())});
  }
  return writes;
}

}  // namespace

namespace {

// Frame starts in a trace of the game's writes: its own connection is the one
// written to once or more every frame. A frame that reads part of the snapshot
// writes more than once, within a millisecond or two; frames are 32 ms apart.
std::vector<double> FrameStarts(const std::vector<Write>& writes) {
  std::map<int, int> perFd;
  for (const Write& w : writes) ++perFd[w.fd];
  int busiest = -1, most = 0;
  for (const auto& [fd, n] : perFd) {
    if (n > most) busiest = fd, most = n;
  }
  std::vector<double> starts;
  double last = -1e9;
  for (const Write& w : writes) {
    if (w.fd != busiest) continue;
    if (w.ms - last > 8.0) starts.push_back(w.ms);
    last = w.ms;
  }
  return starts;
}

// perf trace says so in its output when its buffers overflowed.
bool TraceLostEvents(const std::string& path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.find("LOST") != std::string::npos) return true;
  }
  return false;
}

// The shelf right of where the figure lands, to its end.
testing::Box RightOfCentreOnShelf() {
  const DesktopBox shelf = BenchDesktopBoxes(kTimerWidth, kTimerHeight).front();
  const int from = kTimerWidth / 2 + 20;
  return {from, kShelfTop - 12, shelf.box.x + shelf.box.w - from, 12};
}

}  // namespace

TimerFigures MeasureTimer(const Programs& programs, int intervals) {
  TimerFigures out;
  // Frames before the figure surely walks are left out.
  constexpr int kSkippedFrames = 100;
  // A frame that changes nothing on the screen may send nothing, so the figure
  // walks right, from before it lands, for every frame seen: 2 pixels a frame,
  // about 920 for the whole trace, which a shelf on a screen this wide holds.
  Stage stage(kTimerWidth, kTimerHeight);
  const std::string trace = TemporaryFile("trace");
  // The tracer starts the game, so it may trace it without special rights over
  // other processes; perf trace costs the game less, strace is the fallback.
  struct Tracer {
    const char* name;
    bool perf;
    std::vector<std::string> argv;
  };
  const std::vector<Tracer> tracers = {
      {"perf trace", true, {"perf", "trace", "-e", "writev", "-o", trace, "--", programs.deskdig}},
      {"strace", false, {"strace", "-ttt", "-e", "trace=writev", "-o", trace, programs.deskdig}},
  };
  for (const Tracer& tracer : tracers) {
    if (testing::FindProgram(tracer.argv.front()).empty()) {
      out.problem += std::string(out.problem.empty() ? "" : "; ") + tracer.argv.front() + " is not installed";
      continue;
    }
    stage.repaint();
    std::remove(trace.c_str());
    {
      ChildProcess traced = stage.start(tracer.argv);
      GameKeys keys(stage.server.display());
      std::string focusProblem;
      if (!testing::WaitFor(kStartDeadline, [&] { return keys.focusGame(focusProblem); })) {
        out.problem += std::string(out.problem.empty() ? "" : "; ") + "under " + tracer.name + ": " + focusProblem +
                       ": " + Tail(stage.log);
        continue;
      }
      keys.hold(XK_Right);
      // perf trace may leave the last second's events unwritten when it is stopped.
      std::this_thread::sleep_for(milliseconds(32 * (kSkippedFrames + intervals + 60)));
      const bool walked = stage.watch.whitePixels(RightOfCentreOnShelf()) >= kFigurePixels;
      traced.stop();
      if (!walked) {
        out.problem += std::string(out.problem.empty() ? "" : "; ") + "under " + tracer.name +
                       " the figure was not seen walking right on the shelf: " + Tail(stage.log);
        continue;
      }
    }
    if (TraceLostEvents(trace)) {
      out.problem += std::string(out.problem.empty() ? "" : "; ") + tracer.name + " lost events";
      continue;
    }
    const std::vector<double> starts = FrameStarts(ParseWrites(trace, tracer.perf));
    out.tool = tracer.name;
    out.intervalsMs.clear();
    for (std::size_t i = kSkippedFrames + 1; i < starts.size() && out.intervalsMs.size() < std::size_t(intervals); ++i) {
      out.intervalsMs.push_back(starts[i] - starts[i - 1]);
    }
    if (out.intervalsMs.size() == static_cast<std::size_t>(intervals)) {
      out.problem.clear();
      break;
    }
    out.problem += std::string(out.problem.empty() ? "" : "; ") + tracer.name + " saw " +
                   std::to_string(starts.size()) + " frames: " + Tail(stage.log);
  }
  std::remove(trace.c_str());
  return out;
}

}  // namespace deskdig::bench
