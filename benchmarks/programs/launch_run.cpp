/*
 * Times the game's launch against the launch floor on one Stage. Each launch repaints the stage
 * and requires the figure's area to be clear. It then starts the program and polls the screen
 * until kFigurePixels white pixels show there or kStartDeadline passes. One launch of each is made
 * first and not kept. After that, pairs are kept, floor first, until `runs` are done or a launch
 * fails, and the failure's reason is left in out.problem.
 */
#include "program_runs.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "bench_desktop.h"
#include "process_stats.h"
#include "stage.h"

namespace deskdig::bench {

using Clock = std::chrono::steady_clock;
using testing::ChildProcess;

LaunchFigures MeasureLaunch(const Programs& programs, int width, int height, int runs) {
  LaunchFigures out{width, height, {}, {}, {}, {}, {}};
  Stage stage(width, height);
  const testing::Box area = FirstFrameFigureArea(width);

  // Milliseconds from the start of the process to the first white pixels in the
  // figure's area; the game is then left to run a second and weighed.
  auto launch = [&](const std::string& program, bool isGame, double* residentMiB,
                    double* windowMs) -> std::optional<double> {
    stage.repaint();
    stage.watch.forgetMappedWindows();
    // Leftover white in the area would be taken for the new program's first frame at once.
    if (stage.watch.whitePixels(area) != 0) {
      out.problem = "the figure's area is not clear before a launch";
      return std::nullopt;
    }
    // The clock starts before the process is created, so starting it counts in the figure.
    const auto start = Clock::now();
    ChildProcess process = stage.start({program});
    const auto seen = stage.watch.waitForWhite(area, kFigurePixels, kStartDeadline);
    if (!seen) {
      out.problem = program + " drew nothing in " + std::to_string(kStartDeadline.count()) + " ms: " + Tail(stage.log);
      return std::nullopt;
    }
    if (windowMs != nullptr && stage.watch.firstMappedWindow()) {
      *windowMs = MillisecondsBetween(start, *stage.watch.firstMappedWindow());
    }
    if (isGame) {
      // The game runs one more second before its VmRSS is read and it is stopped; the floor exits
      // by itself and is only waited for.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (residentMiB != nullptr) *residentMiB = static_cast<double>(ResidentBytes(process.pid())) / (1 << 20);
      process.stop();
    } else {
      process.wait(kStartDeadline);
    }
    return MillisecondsBetween(start, *seen);
  };

  if (!launch(programs.launchFloor, false, nullptr, nullptr) || !launch(programs.deskdig, true, nullptr, nullptr)) {
    return out;
  }
  for (int i = 0; i < runs; ++i) {
    const auto floor = launch(programs.launchFloor, false, nullptr, nullptr);
    // window stays NaN when no map was seen, and is then left out of windowMs.
    double resident = 0, window = NAN;
    const auto game = launch(programs.deskdig, true, &resident, &window);
    // The first failed launch ends the runs; the pairs gathered so far are kept.
    if (!floor || !game) break;
    out.floorMs.push_back(*floor);
    out.gameMs.push_back(*game);
    out.residentMiB.push_back(resident);
    if (!std::isnan(window)) out.windowMs.push_back(window);
  }
  return out;
}

}  // namespace deskdig::bench
