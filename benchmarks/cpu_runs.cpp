/*
 * Measures each run's CPU on a Stage of its own. All servers' idle is sampled first over
 * `seconds`. Then each program is started, let past start-up and stopped with SIGSTOP. Then, in
 * each round, every program is continued for one window and sampled in turn. Signals go to the
 * negative pid, so they reach the whole process group. One CpuFigures per run is returned, in the
 * order of `runs`.
 */
#include "program_runs.h"

#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "bench_desktop.h"
#include "process_stats.h"
#include "stage.h"
#include "statistics.h"

namespace deskdig::bench {

using std::chrono::milliseconds;
using testing::ChildProcess;

std::vector<CpuFigures> MeasureCpu(const std::vector<CpuRun>& runs, double seconds, int windows) {
  struct Measured {
    std::unique_ptr<Stage> stage;
    std::optional<ChildProcess> program;
    CpuFigures figures;
    double idleNsPerSecond = 0;
    std::vector<double> own, ofServer, total;
    std::int64_t runs = 0;
  };
  std::vector<Measured> all(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    all[i].stage = std::make_unique<Stage>(kCpuWidth, kCpuHeight);
    all[i].figures.name = runs[i].name;
    all[i].figures.seconds = seconds;
    all[i].figures.windows = windows;
  }

  std::vector<std::int64_t> before;
  for (Measured& m : all) before.push_back(CpuNanoseconds(m.stage->server.pid()));
  // One sleep covers every server's idle at once, so all the `before` readings are taken first.
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i].idleNsPerSecond = static_cast<double>(CpuNanoseconds(all[i].stage->server.pid()) - before[i]) / seconds;
    all[i].figures.serverIdlePercent = 100.0 * all[i].idleNsPerSecond / 1e9;
  }

  for (std::size_t i = 0; i < all.size(); ++i) {
    Measured& m = all[i];
    if (runs[i].isGame) {
      m.program = StartStandingGame(*m.stage, runs[i].argv.at(0), runs[i].environment, m.figures.problem);
    } else {
      m.program = m.stage->start(runs[i].argv, runs[i].environment);
    }
    // A program that did not start is skipped in every later step, and its figures keep their
    // defaults plus any problem.
    if (!m.program) continue;
    std::this_thread::sleep_for(std::chrono::seconds(2));  // past the start-up work
    kill(-m.program->pid(), SIGSTOP);
  }

  // For example, 20 s in 5 windows gives 4 s each.
  const double window = seconds / windows;
  for (int round = 0; round < windows; ++round) {
    for (Measured& m : all) {
      if (!m.program) continue;
      const pid_t pid = m.program->pid(), server = m.stage->server.pid();
      kill(-pid, SIGCONT);
      std::this_thread::sleep_for(milliseconds(500));  // a frame or two late after the stop
      const std::int64_t ownBefore = CpuNanoseconds(pid), serverBefore = CpuNanoseconds(server);
      const std::int64_t runsBefore = MainThreadRuns(pid);
      std::this_thread::sleep_for(std::chrono::duration<double>(window));
      const double windowNs = window * 1e9;
      m.own.push_back(100.0 * static_cast<double>(CpuNanoseconds(pid) - ownBefore) / windowNs);
      // The server's idle rate for the window is taken off. With an idle of 2e7 ns/s, a 4 s window
      // and 2e8 ns used: (2e8 - 8e7) / 4e9 × 100 = 3%.
      m.ofServer.push_back(100.0 *
                           (static_cast<double>(CpuNanoseconds(server) - serverBefore) - m.idleNsPerSecond * window) /
                           windowNs);
      m.total.push_back(m.own.back() + m.ofServer.back());
      m.runs += MainThreadRuns(pid) - runsBefore;
      kill(-pid, SIGSTOP);
    }
  }

  std::vector<CpuFigures> out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Measured& m = all[i];
    if (m.program) {
      // Every window ended with SIGSTOP, so the program is resumed before it is checked and
      // stopped.
      kill(-m.program->pid(), SIGCONT);
      if (!m.program->running()) {
        m.figures.problem = runs[i].name + " ended early: " + Tail(m.stage->log);
      } else if (runs[i].isGame && m.stage->watch.whitePixels(StandingFigureArea(kCpuWidth)) < kFigurePixels) {
        m.figures.problem = "the figure was no longer standing on the shelf";
      }
      m.program->stop();
      m.figures.ownPercent = Median(m.own);
      m.figures.serverPercent = Median(m.ofServer);
      m.figures.minTotalPercent = Min(m.total);
      m.figures.maxTotalPercent = Max(m.total);
      // The windows add up to `seconds`. For example, 620 runs over 20 s gives 31 wakeups a
      // second.
      m.figures.wakeupsPerSecond = static_cast<double>(m.runs) / seconds;
    }
    out.push_back(m.figures);
  }
  return out;
}

}  // namespace deskdig::bench
