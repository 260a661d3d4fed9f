#include "cpu_plan.h"

#include <algorithm>

namespace deskdig::bench {

std::vector<CpuRun> ChosenCpuRuns(const Programs& p, const std::set<std::string>& parts) {
  struct Planned {
    std::set<std::string> parts;
    CpuRun run;
  };
  // The targets are for drawing on the root; the default also follows a
  // compositor that may start, and costs what that costs.
  const std::map<std::string, std::string> root{{"DESKDIG_DRAW", "root"}};
  std::vector<Planned> plan = {
      // Under sway it is measured beside the root mode, so the root mode comes with it.
      {{"cpu-standing", "cpu-sway"},
       {.name = "deskdig standing, DESKDIG_DRAW=root", .role = CpuRole::Standing, .argv = {p.deskdig},
        .environment = root, .isGame = true}},
      {{"cpu-sway"},
       {.name = "deskdig standing under sway (Wayland)", .role = CpuRole::StandingSway, .argv = {p.deskdig},
        .isGame = true, .underSway = true}},
      {{"cpu-overlay"},
       {.name = "deskdig standing, overlay under picom", .role = CpuRole::StandingOverlay, .argv = {p.deskdig},
        .isGame = true, .underPicom = true}},
      {{"cpu-standing"},
       {.name = "floor: goal's blink on the root, 2 ticks/16", .role = CpuRole::StandingFloor,
        .argv = {p.frameFloor, "--blink"}}},
      {{"cpu-overlay"},
       {.name = "floor: goal's blink in an overlay, picom", .role = CpuRole::StandingOverlayFloor,
        .argv = {p.frameFloor, "--blink-overlay"}, .underPicom = true}},
      {{"cpu-walk"},
       {.name = "deskdig walking, DESKDIG_DRAW=root", .role = CpuRole::Walking, .argv = {p.deskdig},
        .environment = root, .isGame = true, .walking = true}},
      {{"cpu-walk"},
       {.name = "floor: bare X client, walking frame 31/s", .role = CpuRole::WalkingFloor,
        .argv = {p.frameFloor, "--walking"}}},
      // Qt's event loop on its own poll() dispatcher instead of GLib's.
      {{"cpu-standing"},
       {.name = "deskdig standing, root, QT_NO_GLIB=1", .role = CpuRole::NoGlib, .argv = {p.deskdig},
        .environment = {{"DESKDIG_DRAW", "root"}, {"QT_NO_GLIB", "1"}}, .isGame = true}},
      {{"cpu-standing"},
       {.name = "deskdig standing, default (no compositor)", .role = CpuRole::Other, .argv = {p.deskdig},
        .isGame = true}},
      {{"cpu-floors"},
       {.name = "floor: waking 31/s, sending nothing", .role = CpuRole::WakeFloor,
        .argv = {p.frameFloor, "--wake-only"}}},
      {{"cpu-floors"},
       {.name = "floor: Qt 32 ms timer, sending nothing", .role = CpuRole::QtTimerFloor,
        .argv = {p.qtFrameFloor, "--wake-only"}}},
      {{"cpu-floors"},
       {.name = "floor: bare X client, standing frame 31/s", .role = CpuRole::Other, .argv = {p.frameFloor}}},
      {{"cpu-floors"},
       {.name = "floor: Qt 32 ms timer, standing frame", .role = CpuRole::Other, .argv = {p.qtFrameFloor}}},
  };
  if (!p.toy.empty()) {
    // Without a compositor, where its penguins show: they walk on the root.
    plan.push_back({{"cpu-standing"},
                    {.name = "xpenguins -n 8 (~16 frames/s)", .role = CpuRole::Toy, .argv = {p.toy, "-n", "8", "-q"}}});
  }
  std::vector<CpuRun> runs;
  for (Planned& planned : plan) {
    const bool chosen = parts.count("cpu") != 0 ||
                        std::any_of(planned.parts.begin(), planned.parts.end(),
                                    [&parts](const std::string& part) { return parts.count(part) != 0; });
    if (chosen) runs.push_back(std::move(planned.run));
  }
  return runs;
}

}  // namespace deskdig::bench
