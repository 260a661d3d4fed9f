/*
 * Prints the benchmark's console report. PrintReport writes a header from the Machine description,
 * then sections for frame ticks, launches, the frame timer and CPU. Each section leaves itself out
 * when it has no figures, and the README table comes last. DescribeMachine gathers the CPU model,
 * core count, kernel, package versions and load average from /proc, uname and shell commands; it
 * does not set loadAtEnd. Tick figures are looked up in the Report's maps under keys such as
 * "tick/x11/" plus the scenario name, and CPU runs by their role.
 */
#include "report.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#include "bench_game.h"
#include "statistics.h"
#include "targets.h"
#include "tick_benchmarks.h"

namespace deskdig::bench {
namespace {

std::string FirstLine(const std::string& command) {
  std::string text;
  // The command runs through a shell, so redirections and "." work in it. Only the first line is
  // read, at most 255 characters; a command that cannot start or prints nothing gives "".
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text = buffer;
    pclose(pipe);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<double> Figure(const std::map<std::string, double>& figures, const std::string& name) {
  const auto found = figures.find(name);
  if (found == figures.end()) return std::nullopt;
  return found->second;
}

void PrintTicks(const Report& r) {
  // The section needs at least one of the two maps; absent single figures then show as "-".
  if (r.tickMicroseconds.empty() && r.fastestFrameMicroseconds.empty()) return;
  std::printf("\nFrame tick: the same 3000 frames from a new game in every run (headless: median of 15 runs;\n"
              "X11 and floor: mean over the frames of each frame's fastest time in 10 runs, timed from the\n"
              "handler's start to its flush, the wait for the server not counted)\n");
  std::printf("  %-22s %12s %14s %12s %8s   target <= %.1fx\n", "", "headless", "X11 (Xvfb)", "X11 floor", "ratio",
              kTickRatio);
  for (const Scenario& s : kScenarios) {
    const auto headless = Figure(r.tickMicroseconds, std::string("tick/headless/") + s.name);
    const auto x11 = Figure(r.fastestFrameMicroseconds, std::string("tick/x11/") + s.name);
    const auto floor = Figure(r.fastestFrameMicroseconds, std::string("tick/x11_floor/") + s.name);
    auto us = [](std::optional<double> v) {
      char text[32];
      // A missing figure formats as "-"; the 0 passed alongside is ignored by that format.
      std::snprintf(text, sizeof text, v ? "%.2f us" : "-", v.value_or(0));
      return std::string(text);
    };
    std::printf("  %-22s %12s %14s %12s", s.name, us(headless).c_str(), us(x11).c_str(), us(floor).c_str());
    // The ratio is printed only when both the X11 and floor figures exist and the floor is
    // positive, so it never divides by zero.
    if (x11 && floor && *floor > 0) {
      const double ratio = *x11 / *floor;
      std::printf(" %7.2fx   %s\n", ratio, Verdict(ratio <= kTickRatio));
    } else {
      std::printf(" %8s\n", "-");
    }
  }
  std::printf("  (headless: %dx%d in memory; X11: the back end on Xvfb %dx%d; floor: the same pixels,\n"
              "  kept on their way to the back end, handed to it again bare right after each frame)\n",
              kTickScreenWidth, kTickScreenHeight, kTickScreenWidth, kTickScreenHeight);
}

void PrintLaunches(const Report& r) {
  if (r.launches.empty()) return;
  // The count in the heading is the first launch's; a first size that was not measured would show
  // 0.
  std::printf("\nLaunch to first frame on Xvfb (median [min, max] of %zu launches each, after one not counted)\n",
              r.launches.front().gameMs.size());
  std::printf("  %-11s %-26s %-16s %-26s %s\n", "screen", "deskdig", "its window", "floor", "target");
  for (const LaunchFigures& l : r.launches) {
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", l.width, l.height);
    // A size with no game times prints its problem in place of figures and has no resident line
    // below.
    if (l.gameMs.empty()) {
      std::printf("  %-11s not measured: %s\n", size, l.problem.c_str());
      continue;
    }
    // The window cell stays "-" when no window mapping was timed.
    char game[64], window[32] = "-", floor[64];
    std::snprintf(game, sizeof game, "%.1f ms [%.1f, %.1f]", Median(l.gameMs), Min(l.gameMs), Max(l.gameMs));
    if (!l.windowMs.empty()) std::snprintf(window, sizeof window, "%.1f ms", Median(l.windowMs));
    std::snprintf(floor, sizeof floor, "%.1f ms [%.1f, %.1f]", Median(l.floorMs), Min(l.floorMs), Max(l.floorMs));
    std::printf("  %-11s %-26s %-16s %-26s", size, game, window, floor);
    const LaunchTarget target = LaunchTargetFor(l);
    std::printf("<= %s (%.1f ms): %s\n", target.rule.c_str(), target.limitMs,
                Verdict(Median(l.gameMs) <= target.limitMs));
  }
  std::printf("  (deskdig: start of the process to the figure's first white pixels on the root, seen by\n"
              "  polling every millisecond; its window: to the game's window being mapped, the first frame\n"
              "  follows one timer interval later; floor: a bare program that opens the display, copies the\n"
              "  root into a pixmap, reads it once whole through MIT-SHM and marks the same place)\n");

  std::printf("\nResident memory one second after the first frame (median of the same launches)\n");
  std::printf("  %-11s %12s %12s %22s\n", "screen", "deskdig", "W x H x 4", "target W x H x 4 + 40");
  for (const LaunchFigures& l : r.launches) {
    if (l.residentMiB.empty()) continue;
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", l.width, l.height);
    // For example, 1920 x 1080 x 4 bytes / 1048576 is about 7.9 MiB, and ResidentLimitMiB adds the
    // headroom to it.
    const double frame = static_cast<double>(l.width) * l.height * 4 / (1 << 20);
    const double resident = Median(l.residentMiB);
    std::printf("  %-11s %8.1f MiB %8.1f MiB %14.1f MiB: %s\n", size, resident, frame, ResidentLimitMiB(l),
                Verdict(resident <= ResidentLimitMiB(l)));
  }
}

void PrintTimer(const Report& r) {
  if (!r.timer) return;
  const TimerFigures& t = *r.timer;
  std::printf("\nFrame timer over %zu intervals, the figure walking at %dx%d (frames seen with %s)\n",
              t.intervalsMs.size(), kTimerWidth, kTimerHeight, t.tool.empty() ? "-" : t.tool.c_str());
  // The problem line is printed even when intervals follow, so failed attempts with one tracer
  // stay visible next to figures from another.
  if (!t.problem.empty()) std::printf("  problem: %s\n", t.problem.c_str());
  // With no intervals there is nothing to average, so the figures and verdicts are skipped.
  if (t.intervalsMs.empty()) return;
  const double mean = Mean(t.intervalsMs), p99 = Percentile(t.intervalsMs, 99);
  std::printf("  mean %.2f ms   p50 %.2f ms   p99 %.2f ms   max %.2f ms   min %.2f ms\n", mean,
              Percentile(t.intervalsMs, 50), p99, Max(t.intervalsMs), Min(t.intervalsMs));
  // The mean is met when it rounds to 32.0 ms.
  std::printf("  target mean %.1f ms: %s; p99 <= %.0f ms: %s\n", kTimerMeanMs,
              Verdict(std::fabs(mean - kTimerMeanMs) < 0.05), kTimerP99Ms, Verdict(p99 <= kTimerP99Ms));
}

void PrintCpuRow(const CpuFigures& c) {
  // A failed run prints only its problem; its figures are not printed.
  if (!c.problem.empty()) {
    std::printf("  %-44s not measured: %s\n", c.name.c_str(), c.problem.c_str());
    return;
  }
  char picom[16] = "-";
  // The picom column reads "-" for runs without a compositor.
  if (c.composited) std::snprintf(picom, sizeof picom, "%.3f%%", c.compositorPercent);
  std::printf("  %-44s %7.3f%% %8.3f%% %7s %7.3f%%  [%.3f, %.3f] %8.1f\n", c.name.c_str(), c.ownPercent,
              c.serverPercent, picom, c.totalPercent, c.minTotalPercent, c.maxTotalPercent, c.wakeupsPerSecond);
}

// One target's line: the figure it holds, the rule and the verdict, then the
// totals of the run and of what it stands beside, and for a standing run its
// wakeups, which say whether it sleeps between the goal's blinks.
void PrintCpuTarget(const char* what, const CpuTarget& target, const std::vector<CpuFigures>& cpu) {
  const CpuFigures* run = FindCpu(cpu, target.role);
  // A target whose run is absent prints no line; a missing beside run only matters when HeldFigure
  // needs it.
  if (run == nullptr) return;
  const CpuFigures* beside = FindCpu(cpu, target.beside);
  std::printf("  %s: ", what);
  if (const auto held = HeldFigure(target, *run, beside)) {
    std::printf("%s %s: %s", HeldText(target, *held).c_str(), CpuRule(target, "<=").c_str(),
                Verdict(CpuMet(target, *held)));
  } else {
    std::printf("no floor to hold it against");
  }
  // The run's total is added only when the target holds some other figure, so it is never printed
  // twice.
  if (target.holds != CpuTarget::Holds::TotalPercent) std::printf("; total %.3f%%", run->totalPercent);
  if (beside != nullptr) std::printf("; beside \"%s\" %.3f%%", beside->name.c_str(), beside->totalPercent);
  // Wakeups are left out for the walking target, because a walking run wakes every frame anyway.
  if (target.role != CpuRole::Walking) {
    std::printf("; %.1f wakeups/s", run->wakeupsPerSecond);
    if (beside != nullptr) std::printf(" (%.1f)", beside->wakeupsPerSecond);
  }
  std::printf("\n");
}

void PrintCpu(const Report& r) {
  if (r.cpu.empty()) return;
  const CpuFigures& first = r.cpu.front();
  std::printf("\nCPU on a 1920x1080 Xvfb each (or a headless sway), %% of one core: median of n = %d windows of\n"
              "%.1f s each, the programs taking turns window by window; the X server's (sway's) and picom's shares\n"
              "are above their idle, measured first for %.0f s; total: the median of the windows' totals, [min, max]\n",
              first.windows, first.seconds / first.windows, first.seconds);
  std::printf("  %-44s %8s %9s %7s %8s  %-16s %8s\n", "", "own", "X server", "picom", "total", "[min, max]",
              "wakeup/s");
  // The idle note shows the largest X server idle among the non-sway runs, and the largest picom
  // idle among composited ones.
  double serverIdle = 0, picomIdle = 0;
  const CpuFigures* sway = nullptr;
  for (const CpuFigures& c : r.cpu) {
    PrintCpuRow(c);
    if (c.underSway) {
      // If several runs were under sway, the last one's idle is the one the note reports.
      sway = &c;
    } else {
      serverIdle = std::max(serverIdle, c.serverIdlePercent);
    }
    if (c.composited) picomIdle = std::max(picomIdle, c.compositorIdlePercent);
  }
  std::printf("  (idle, at most: X server %.3f%%, picom %.3f%%; the walking game and floor keep within 100 px of\n"
              "  the centre, turning every 3.2 s, with the server's key auto-repeat off; wakeup/s: the main\n"
              "  thread's sleeps a second, its voluntary context switches, preemptions not counted)\n",
              serverIdle, picomIdle);
  // The sway note is only printed when a sway run exists and was measured.
  if (sway != nullptr && sway->problem.empty()) {
    std::printf("  (under sway: the X server column is sway's and its wallpaper client swaybg's together, above\n"
                "  their idle of %.3f%%; sway headless, pixman renderer, one 1920x1080 output. Idle, sway wakes\n"
                "  at its output's refresh rate, about 60 times a second: its share above idle is within the noise\n"
                "  of that idle, and may come out below zero)\n",
                sway->serverIdlePercent);
  }

  std::printf("  targets:\n");
  PrintCpuTarget("standing, root (game + X server)", kStandingRootTarget, r.cpu);
  PrintCpuTarget("standing, overlay under picom (game + X server + picom)", kStandingOverlayTarget, r.cpu);
  PrintCpuTarget("standing under sway (the game's own share)", kStandingSwayTarget, r.cpu);
  PrintCpuTarget("walking, root (game + X server)", kWalkingTarget, r.cpu);
  const CpuFigures* toy = FindCpu(r.cpu, CpuRole::Toy);
  const CpuFigures* root = FindCpu(r.cpu, CpuRole::Standing);
  // The peer line needs both runs and a positive xpenguins total, because the game's total is
  // divided by it.
  if (toy != nullptr && root != nullptr && toy->totalPercent > 0) {
    std::printf("  peer: xpenguins -n 8 on the root %.3f%% at %.1f wakeups/s; the game standing on the root %.2fx that\n",
                toy->totalPercent, toy->wakeupsPerSecond, root->totalPercent / toy->totalPercent);
  }
}

}  // namespace

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  // The 1, 5 and 15 minute fields are joined with spaces; an unreadable file gives two bare
  // spaces.
  return one + " " + five + " " + fifteen;
}

Machine DescribeMachine() {
  Machine m;
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // rfind from position 0 tests for a prefix. Only the first "model name" line is used, and the
    // 2 skips the ": " after it.
    if (line.rfind("model name", 0) == 0) {
      m.cpuModel = line.substr(line.find(':') + 2);
      break;
    }
  }
  // This may be 0 when the count cannot be determined.
  m.cpus = std::thread::hardware_concurrency();
  utsname names{};
  if (uname(&names) == 0) m.kernel = std::string(names.sysname) + " " + names.release;
  // Outside dpkg-based systems this comes back empty, and the plain name "Xvfb" stands in.
  m.xvfb = FirstLine("dpkg-query -W -f='Xvfb ${Version}' xvfb 2>/dev/null");
  if (m.xvfb.empty()) m.xvfb = "Xvfb";
  m.os = FirstLine(". /etc/os-release 2>/dev/null && echo \"$NAME $VERSION_ID\"");
  // The Qt version stays empty when the package query fails.
  m.qt = FirstLine("dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null");
  m.picom = FirstLine("picom --version 2>/dev/null");
  m.picom = m.picom.empty() ? "no picom" : "picom " + m.picom;
  m.loadAtStart = LoadAverage();
  char date[64];
  const std::time_t now = std::time(nullptr);
  // gmtime gives UTC, matching the "UTC" in the format.
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  m.date = date;
  return m;
}

void PrintReport(const Report& r) {
  std::printf("\n==================== deskdig benchmark report ====================\n");
  std::printf("%s; %s, %u CPUs; %s; %s\n", r.machine.date.c_str(), r.machine.cpuModel.c_str(), r.machine.cpus,
              r.machine.kernel.c_str(), r.machine.xvfb.c_str());
  std::printf("load average (1, 5, 15 min) at start %s, at end %s\n", r.machine.loadAtStart.c_str(),
              r.machine.loadAtEnd.c_str());
  PrintTicks(r);
  PrintLaunches(r);
  PrintTimer(r);
  PrintCpu(r);
  // The README table is printed last, from the same Report, so its figures match the sections
  // above.
  PrintReadmeTable(r);
}

}  // namespace deskdig::bench
