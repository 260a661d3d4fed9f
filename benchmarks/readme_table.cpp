// The README's "Speed" table, printed from the same figures and targets as the
// report above it, so it can be pasted in as it stands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench_game.h"
#include "report.h"
#include "statistics.h"
#include "targets.h"
#include "tick_benchmarks.h"

namespace deskdig::bench {

namespace {

const char* Met(bool met) { return met ? "met" : "missed"; }

// snprintf cuts anything longer than 255 characters, so a cell can never overrun the buffer.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A problem as a table cell: sway's log may run to many lines and hold pipes.
std::string OneLine(std::string text) {
  // Newlines would break the Markdown row and a pipe would open a new cell; past 300 characters
  // the text is cut and "..." added.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '|', '/');
  constexpr std::size_t kLongest = 300;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

void Row(const std::string& figure, const std::string& game, const std::string& floor, const std::string& target) {
  std::printf("| %s | %s | %s | %s |\n", figure.c_str(), game.c_str(), floor.c_str(), target.c_str());
}

// Each scenario's figure, "a / b / c", from `figures` under `prefix`; "" when one is missing.
std::string ByScenario(const std::map<std::string, double>& figures, const std::string& prefix) {
  // Scenarios appear in kScenarios order; with three found values this gives, for example, "1.23 /
  // 4.56 / 7.89 µs". One missing key blanks the whole cell rather than shifting the others.
  std::string text;
  for (const Scenario& s : kScenarios) {
    const auto found = figures.find(prefix + s.name);
    if (found == figures.end()) return "";
    text += (text.empty() ? "" : " / ") + Format("%.2f", found->second);
  }
  return text + " µs";
}

void TickRows(const Report& r) {
  const std::string headless = ByScenario(r.tickMicroseconds, "tick/headless/");
  // The X11 and floor cells use the fastest-frame figures, while the headless cell uses the tick
  // medians.
  const std::string x11 = ByScenario(r.fastestFrameMicroseconds, "tick/x11/");
  const std::string floor = ByScenario(r.fastestFrameMicroseconds, "tick/x11_floor/");
  const std::string size = Format("%dx%d", kTickScreenWidth, kTickScreenHeight);
  if (!headless.empty()) {
    Row("Frame tick, headless " + size + " (standing / walking / walking and digging)", headless, "–", "–");
  }
  // Both strings being non-empty proves every scenario's key exists in both maps, so the at()
  // calls below cannot throw.
  if (x11.empty() || floor.empty()) return;
  std::string ratios;
  bool met = true;
  for (const Scenario& s : kScenarios) {
    const double ratio = r.fastestFrameMicroseconds.at(std::string("tick/x11/") + s.name) /
                         r.fastestFrameMicroseconds.at(std::string("tick/x11_floor/") + s.name);
    // The target is met only if every scenario's ratio is within kTickRatio; a single one above it
    // turns the verdict to missed.
    met = met && ratio <= kTickRatio;
    ratios += (ratios.empty() ? "" : " / ") + Format("%.2fx", ratio);
  }
  Row("Frame tick, X11 back end on Xvfb " + size, x11, "the same pixels through the back end, bare: " + floor,
      Format("≤ %.1fx: %s (%s)", kTickRatio, Met(met), ratios.c_str()));
}

void LaunchRows(const Report& r) {
  std::string sizes, resident, frames;
  bool residentMet = true;
  for (const LaunchFigures& l : r.launches) {
    // Sizes that were not measured get no row here; the console report lists them with their
    // problem instead.
    if (l.gameMs.empty()) continue;
    const LaunchTarget target = LaunchTargetFor(l);
    const double game = Median(l.gameMs);
    // The window time only appears in brackets when it was recorded.
    const std::string window = l.windowMs.empty() ? "" : Format(" (window shown at %.1f)", Median(l.windowMs));
    Row(Format("Launch to first frame, %dx%d", l.width, l.height), Format("%.1f ms", game) + window,
        Format("%.1f ms", Median(l.floorMs)),
        Format("≤ %s (%.1f ms): %s", target.rule.c_str(), target.limitMs, Met(game <= target.limitMs)));
    const std::string separator = sizes.empty() ? "" : " / ";
    sizes += separator + Format("%dx%d", l.width, l.height);
    resident += separator + Format("%.1f", Median(l.residentMiB));
    // One frame's bytes in MiB: 1920 x 1080 x 4 / 1048576 is about 7.91, printed as "7.9".
    frames += separator + Format("%.1f", static_cast<double>(l.width) * l.height * 4 / (1 << 20));
    // One resident row covers all sizes, so a single size over its limit marks the whole row
    // missed.
    residentMet = residentMet && Median(l.residentMiB) <= ResidentLimitMiB(l);
  }
  if (sizes.empty()) return;
  Row("Resident memory 1 s after the first frame (" + sizes + ")", resident + " MiB",
      "W x H x 4 = " + frames + " MiB", Format("≤ W x H x 4 + %.0f MiB: %s", kResidentHeadroomMiB, Met(residentMet)));
}

void TimerRow(const Report& r) {
  // Without a timer run, or with one that produced no intervals, the row is left out.
  if (!r.timer || r.timer->intervalsMs.empty()) return;
  const std::vector<double>& t = r.timer->intervalsMs;
  const double mean = Mean(t), p99 = Percentile(t, 99);
  Row(Format("Frame timer, %zu intervals, walking", t.size()),
      Format("mean %.2f, p50 %.2f, p99 %.2f, max %.2f ms", mean, Percentile(t, 50), p99, Max(t)), "–",
      Format("mean %.1f, p99 ≤ %.0f ms: %s", kTimerMeanMs, kTimerP99Ms,
             Met(std::fabs(mean - kTimerMeanMs) < 0.05 && p99 <= kTimerP99Ms)));
}

// "0.711% (0.497 + 0.214) [0.61–0.90]": the total, its parts, the windows' extremes.
std::string Cpu(const CpuFigures& c) {
  std::string parts = Format("%.3f + %.3f", c.ownPercent, c.serverPercent);
  // The picom part is only added for composited runs, so the parts always add up to what the run
  // measured.
  if (c.composited) parts += Format(" + %.3f", c.compositorPercent);
  return Format("%.3f%% (%s) [%.2f–%.2f]", c.totalPercent, parts.c_str(), c.minTotalPercent, c.maxTotalPercent);
}

// A standing run's figure with its wakeups, which say whether it sleeps between the goal's blinks.
std::string CpuAwake(const CpuFigures& c) { return Cpu(c) + Format(", %.1f wakeups/s", c.wakeupsPerSecond); }

// The target's cell: "≤ 1.1x the floor: met (1.04x)".
std::string TargetCell(const CpuTarget& target, const CpuFigures& run, const CpuFigures* beside) {
  // HeldFigure yields nothing when the run needs a floor that was not measured; the cell then says
  // so instead of giving a verdict.
  const auto held = HeldFigure(target, run, beside);
  if (!held) return CpuRule(target, "≤") + ": floor not measured";
  return CpuRule(target, "≤") + ": " + Met(CpuMet(target, *held)) + " (" + HeldText(target, *held) + ")";
}

// Beside the root mode's row, whether or not it could be measured: a missing
// sway is said, not left out.
void SwayRow(const Report& r) {
  // When the run list holds no sway run at all, there is no row; a sway run that failed still gets
  // one, carrying its problem.
  const auto run = std::find_if(r.cpu.begin(), r.cpu.end(),
                                [](const CpuFigures& c) { return c.role == CpuRole::StandingSway; });
  if (run == r.cpu.end()) return;
  const std::string figure = "CPU standing under sway, 1920x1080, Wayland overlay (own + sway above idle)";
  if (!run->problem.empty()) {
    Row(figure, "not measured: " + OneLine(run->problem), "–", CpuRule(kStandingSwayTarget, "≤"));
    return;
  }
  const CpuFigures* root = FindCpu(r.cpu, CpuRole::Standing);
  const std::string beside =
      root == nullptr ? std::string("X11 root mode: not measured")
                      : "X11 root mode, same run: " + CpuAwake(*root) +
                            Format(" (%.2fx)", root->totalPercent > 0 ? run->totalPercent / root->totalPercent : 0.0);
  Row(figure, CpuAwake(*run), beside, TargetCell(kStandingSwayTarget, *run, root));
}

void CpuRows(const Report& r) {
  // Each CPU row appears only when its run was measured; missing floors and peers are written as
  // "not measured" beside it.
  if (const CpuFigures* c = FindCpu(r.cpu, CpuRole::Standing)) {
    const CpuFigures* floor = FindCpu(r.cpu, CpuRole::StandingFloor);
    const CpuFigures* toy = FindCpu(r.cpu, CpuRole::Toy);
    const std::string beside =
        (floor == nullptr ? std::string("bare X client blinking the goal on the root: not measured")
                          : "bare X client blinking the goal on the root: " + CpuAwake(*floor)) +
        (toy == nullptr ? std::string("; xpenguins: not measured")
                        : Format("; xpenguins -n 8 at %.1f frames/s: ", toy->wakeupsPerSecond) + Cpu(*toy));
    Row("CPU standing, 1920x1080, `DESKDIG_DRAW=root` (own + X server above idle)", CpuAwake(*c), beside,
        TargetCell(kStandingRootTarget, *c, floor));
  }
  SwayRow(r);
  if (const CpuFigures* c = FindCpu(r.cpu, CpuRole::StandingOverlay)) {
    const CpuFigures* floor = FindCpu(r.cpu, CpuRole::StandingOverlayFloor);
    Row("CPU standing, overlay under picom (own + X server + picom above idle)", CpuAwake(*c),
        floor == nullptr ? std::string("bare X client blinking the goal in an overlay window: not measured")
                         : "bare X client blinking the goal in an overlay window: " + CpuAwake(*floor),
        TargetCell(kStandingOverlayTarget, *c, floor));
  }
  const CpuFigures* walking = FindCpu(r.cpu, CpuRole::Walking);
  const CpuFigures* walkingFloor = FindCpu(r.cpu, CpuRole::WalkingFloor);
  // The walking row needs both the game's run and its floor, because its target is held against
  // the floor.
  if (walking != nullptr && walkingFloor != nullptr) {
    Row("CPU walking back and forth, `DESKDIG_DRAW=root` (own + X server above idle)", Cpu(*walking),
        "bare X client sending the same frames: " + Cpu(*walkingFloor),
        TargetCell(kWalkingTarget, *walking, walkingFloor));
  }
  // This is the same standing root run as above, now compared with the run made under QT_NO_GLIB.
  const CpuFigures* glib = FindCpu(r.cpu, CpuRole::Standing);
  const CpuFigures* noGlib = FindCpu(r.cpu, CpuRole::NoGlib);
  if (glib != nullptr && noGlib != nullptr) {
    Row("CPU standing, Qt's event loop with GLib / with `QT_NO_GLIB=1`",
        Format("%.3f%% / %.3f%%", glib->totalPercent, noGlib->totalPercent), "–", "–");
  }
  const CpuFigures* wake = FindCpu(r.cpu, CpuRole::WakeFloor);
  const CpuFigures* qt = FindCpu(r.cpu, CpuRole::QtTimerFloor);
  // One floor is enough for the row; the other is shown as a dash.
  if (wake != nullptr || qt != nullptr) {
    Row("CPU floors: waking 31/s, sending nothing / Qt Widgets' 32 ms timer, sending nothing", "–",
        (wake ? Cpu(*wake) : std::string("–")) + " / " + (qt ? Cpu(*qt) : std::string("–")), "–");
  }
}

}  // namespace

void PrintReadmeTable(const Report& r) {
  const Machine& m = r.machine;
  std::printf("\nFor the README (\"Speed\"):\n\n");
  std::printf("Last run: %s; %s, %u CPUs; %s; %s; %s; Qt %s; %s; load average %s at start.\n", m.date.c_str(),
              m.cpuModel.c_str(), m.cpus, m.kernel.c_str(), m.os.c_str(), m.xvfb.c_str(), m.qt.c_str(),
              m.picom.c_str(), m.loadAtStart.c_str());
  // The window count and length are taken from the first CPU run, so the header describes that
  // run's windows.
  if (!r.cpu.empty()) {
    const CpuFigures& first = r.cpu.front();
    std::printf("CPU: %% of one core, the median of n = %d windows of %.1f s taking turns with the other programs,\n"
                "[min–max] of the windows; the parts (own + X server + picom; under sway own + sway and swaybg) are\n"
                "their own medians.\n",
                first.windows, first.seconds / first.windows);
  }
  // The rows follow in a fixed order: ticks, launches, timer, then CPU, each section leaving
  // itself out when it has no figures.
  std::printf("\n| Figure | deskdig | Floor / peer | Target |\n|---|---|---|---|\n");
  TickRows(r);
  LaunchRows(r);
  TimerRow(r);
  CpuRows(r);
}

}  // namespace deskdig::bench
