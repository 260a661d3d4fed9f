#include "program_runs.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "bench_desktop.h"
#include "compositors.h"
#include "floor_blink.h"
#include "game_keys.h"
#include "process_stats.h"
#include "stage.h"
#include "statistics.h"
#include "sway_stage.h"

namespace deskdig::bench {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
using testing::ChildProcess;

namespace {

// Where the walking figure stays, within 100 px either way of the centre
// (GameKeys::walk), with room to spare: on the shelf, not fallen off it.
testing::Box WalkingBand(int screenWidth) { return {screenWidth / 2 - 250, kShelfTop - 12, 500, 12}; }

bool IsBlinkFloor(CpuRole role) { return role == CpuRole::StandingFloor || role == CpuRole::StandingOverlayFloor; }

// Whether a blink floor shows its square. It is gone for one tick in 16, so a
// second look two ticks later settles it.
bool ShowsBlinkSquare(ScreenWatch& watch) {
  const testing::Box square{kBlinkX, kBlinkY, kBlinkSize, kBlinkSize};
  constexpr int kSquarePixels = kBlinkSize * kBlinkSize - 4;
  if (watch.whitePixels(square) == kSquarePixels) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(64));
  return watch.whitePixels(square) == kSquarePixels;
}

// A wait status, as a shell would say it; a signal is likely someone else's kill.
std::string DescribeEnd(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

struct Measured {
  std::unique_ptr<Stage> stage;     // an Xvfb run's
  std::unique_ptr<SwayStage> sway;  // the sway run's, which has no Xvfb
  std::unique_ptr<GameKeys> keys;  // for a walking game
  std::optional<ChildProcess> program;
  CpuFigures figures;
  double serverIdleNs = 0, compositorIdleNs = 0;  // a second
  std::vector<double> own, ofServer, ofCompositor, total;
  std::set<int> columnsSeen;  // where the walking figure was at the ends of windows
  std::int64_t wakeups = 0;

  pid_t compositorPid() const {
    return stage && stage->compositor != nullptr ? stage->compositor->pid() : 0;
  }
  // What serves the program's drawing: the X server, or sway with its wallpaper
  // client, counted too in case the overlay's changes ever reach it.
  std::int64_t serverNanoseconds() const {
    if (sway) return CpuNanoseconds(sway->swayPid()) + CpuNanoseconds(sway->wallpaperPid());
    return CpuNanoseconds(stage->server.pid());
  }
  // Lets the time pass while the program runs: walking, or waiting.
  void pass(Seconds time) {
    if (keys) {
      keys->walk(time);
    } else {
      std::this_thread::sleep_for(time);
    }
  }
};

// Starts the run's program and leaves it stopped once it is past its start-up work.
void Start(const CpuRun& run, Measured& m) {
  if (run.underSway) {
    m.program = m.sway->startStandingGame(run.argv.at(0), m.figures.problem);
  } else if (run.isGame) {
    m.program = StartStandingGame(*m.stage, run.argv.at(0), run.environment, m.figures.problem);
  } else {
    m.program = m.stage->start(run.argv, run.environment);
  }
  if (!m.program) return;
  if (run.isGame && run.underPicom && !m.stage->watch.showsWindowOfClass("deskdig-overlay")) {
    m.figures.problem = "under picom the game did not draw in its overlay";
  }
  if (run.walking) {
    m.keys = std::make_unique<GameKeys>(m.stage->server.display());
    if (!m.keys->focusGame(m.figures.problem)) m.keys.reset();
  }
  if (!m.figures.problem.empty()) {
    m.program.reset();
    return;
  }
  m.pass(std::chrono::seconds(2));  // past the start-up work
  kill(-m.program->pid(), SIGSTOP);
}

// One window of the run's program running, the others stopped.
void MeasureWindow(Measured& m, Seconds window) {
  const pid_t pid = m.program->pid(), compositor = m.compositorPid();
  kill(-pid, SIGCONT);
  m.pass(std::chrono::milliseconds(500));  // a frame or two late after the stop
  const auto start = Clock::now();
  const std::int64_t ownBefore = CpuNanoseconds(pid), serverBefore = m.serverNanoseconds();
  const std::int64_t compositorBefore = compositor != 0 ? CpuNanoseconds(compositor) : 0;
  const std::int64_t wakeupsBefore = MainThreadWakeups(pid);
  m.pass(window);
  const std::int64_t ownNs = CpuNanoseconds(pid) - ownBefore, serverNs = m.serverNanoseconds() - serverBefore;
  const std::int64_t compositorNs = compositor != 0 ? CpuNanoseconds(compositor) - compositorBefore : 0;
  m.wakeups += MainThreadWakeups(pid) - wakeupsBefore;
  const double elapsed = Seconds(Clock::now() - start).count();
  auto percent = [elapsed](double ns) { return 100.0 * ns / (elapsed * 1e9); };
  m.own.push_back(percent(static_cast<double>(ownNs)));
  m.ofServer.push_back(percent(static_cast<double>(serverNs) - m.serverIdleNs * elapsed));
  m.ofCompositor.push_back(compositor != 0 ? percent(static_cast<double>(compositorNs) - m.compositorIdleNs * elapsed)
                                           : 0.0);
  m.total.push_back(m.own.back() + m.ofServer.back() + m.ofCompositor.back());
  if (m.keys) m.columnsSeen.insert(m.stage->watch.firstWhiteColumn(WalkingBand(kCpuWidth)));
  kill(-pid, SIGSTOP);
}

void Finish(const CpuRun& run, Measured& m) {
  kill(-m.program->pid(), SIGCONT);
  if (!m.program->running()) {
    const std::string log = m.sway ? m.sway->gameLogTail() : Tail(m.stage->log);
    m.figures.problem =
        run.name + " ended early (" + DescribeEnd(m.program->wait(std::chrono::milliseconds(0))) + "): " + log;
  } else if (m.sway) {
    try {
      if (!m.sway->figureStands()) m.figures.problem = "the figure was no longer standing on the shelf";
    } catch (const std::exception& error) {
      m.figures.problem = std::string("the screen could not be read at the end: ") + error.what();
    }
  } else if (run.underPicom && !testing::CompositorRuns(m.stage->server.display())) {
    m.figures.problem = "picom stopped compositing";
  } else if (run.walking) {
    if (m.stage->watch.whitePixels(WalkingBand(kCpuWidth)) < kFigurePixels) {
      m.figures.problem = "the figure was no longer on the shelf";
    } else if (m.columnsSeen.size() < 2) {
      m.figures.problem = "the figure did not walk (the keys did not reach the game)";
    }
  } else if (run.isGame && m.stage->watch.whitePixels(StandingFigureArea(kCpuWidth)) < kFigurePixels) {
    m.figures.problem = "the figure was no longer standing on the shelf";
  } else if (IsBlinkFloor(run.role) && !ShowsBlinkSquare(m.stage->watch)) {
    m.figures.problem = "the floor's blinking square was not on the screen";
  }
  if (m.keys) m.keys->releaseAll();
  m.program->stop();
  m.figures.ownPercent = Median(m.own);
  m.figures.serverPercent = Median(m.ofServer);
  m.figures.compositorPercent = Median(m.ofCompositor);
  m.figures.totalPercent = Median(m.total);
  m.figures.minTotalPercent = Min(m.total);
  m.figures.maxTotalPercent = Max(m.total);
  m.figures.wakeupsPerSecond = static_cast<double>(m.wakeups) / m.figures.seconds;
}

}  // namespace

std::vector<CpuFigures> MeasureCpu(const std::vector<CpuRun>& runs, double seconds, int windows) {
  std::vector<Measured> all(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Measured& m = all[i];
    m.figures.name = runs[i].name;
    m.figures.role = runs[i].role;
    m.figures.seconds = seconds;
    m.figures.windows = windows;
    m.figures.composited = runs[i].underPicom;
    m.figures.underSway = runs[i].underSway;
    if (runs[i].underSway) {
      m.figures.problem = SwayStage::Missing();
      if (!m.figures.problem.empty()) continue;
      try {
        m.sway = std::make_unique<SwayStage>(kCpuWidth, kCpuHeight);
      } catch (const std::exception& error) {
        m.figures.problem = error.what();
      }
      continue;
    }
    m.stage = std::make_unique<Stage>(kCpuWidth, kCpuHeight);
    if (runs[i].underPicom) m.figures.problem = m.stage->startCompositor();
  }

  // Every server and compositor idle at once, nobody drawing.
  // A sway that did not start has nothing to measure; its problem says why.
  auto hasServer = [](const Measured& m) { return m.stage || m.sway; };
  std::vector<std::pair<std::int64_t, std::int64_t>> before;
  for (Measured& m : all) {
    const pid_t compositor = m.compositorPid();
    before.emplace_back(hasServer(m) ? m.serverNanoseconds() : 0, compositor != 0 ? CpuNanoseconds(compositor) : 0);
  }
  std::this_thread::sleep_for(Seconds(seconds));
  for (std::size_t i = 0; i < all.size(); ++i) {
    Measured& m = all[i];
    if (!hasServer(m)) continue;
    m.serverIdleNs = static_cast<double>(m.serverNanoseconds() - before[i].first) / seconds;
    if (m.compositorPid() != 0) {
      m.compositorIdleNs = static_cast<double>(CpuNanoseconds(m.compositorPid()) - before[i].second) / seconds;
    }
    m.figures.serverIdlePercent = 100.0 * m.serverIdleNs / 1e9;
    m.figures.compositorIdlePercent = 100.0 * m.compositorIdleNs / 1e9;
  }

  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].figures.problem.empty()) Start(runs[i], all[i]);
  }
  const Seconds window(seconds / windows);
  for (int round = 0; round < windows; ++round) {
    for (Measured& m : all) {
      if (m.program) MeasureWindow(m, window);
    }
  }

  std::vector<CpuFigures> out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].program) Finish(runs[i], all[i]);
    out.push_back(all[i].figures);
  }
  return out;
}

}  // namespace deskdig::bench
