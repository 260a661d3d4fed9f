#include "tick_benchmarks.h"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_desktop.h"
#include "bench_game.h"
#include "platform/headless/headless_screen.h"
#include "platform/x11/x11_screen.h"
#include "recorded_screen.h"
#include "xvfb_server.h"

namespace deskdig::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Enough frames for a walk over fresh ground, a few hundred holes and their debris.
constexpr int kFrames = 3000;
constexpr int kRepetitions = 10;
// A headless run of 3000 frames takes about a millisecond: one preemption shows.
constexpr int kHeadlessRepetitions = 15;

// Per frame, the fastest of the repetitions. Every repetition plays the same
// frames, so this keeps what each frame costs (reads of the snapshot included)
// and drops the time the machine spent on other work.
std::map<std::string, std::vector<double>> fastestFrames;

void KeepFastest(const std::string& name, int frame, double seconds) {
  std::vector<double>& fastest = fastestFrames[name];
  if (fastest.size() <= static_cast<std::size_t>(frame)) fastest.resize(frame + 1, seconds);
  fastest[frame] = std::min(fastest[frame], seconds);
}

void HeadlessTick(benchmark::State& state, const Scenario* scenario) {
  HeadlessScreen screen(kTickScreenWidth, kTickScreenHeight);
  PaintBenchDesktop(screen);
  BenchGame game(screen, [] {});
  int frame = 0;
  for (auto _ : state) {
    scenario->keys(frame++);
    game.tick();
  }
}

// Keeps the benchmark and its X server on CPUs of their own where there are two:
// else the server, woken by a flush, may take over the benchmark's CPU in the
// middle of a timed frame, or not, as the scheduler likes.
void SeparateCpus(pid_t server) {
  if (std::thread::hardware_concurrency() < 2) return;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  CPU_SET(0, &cpus);
  sched_setaffinity(0, sizeof cpus, &cpus);
  CPU_ZERO(&cpus);
  CPU_SET(1, &cpus);
  sched_setaffinity(server, sizeof cpus, &cpus);
}

void JoinCpus() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i) CPU_SET(i, &cpus);
  sched_setaffinity(0, sizeof cpus, &cpus);
}

// The X server the X11 ticks and their floors play on, shared by all of them.
struct XEnvironment {
  XEnvironment() { SeparateCpus(server.pid()); }
  ~XEnvironment() { JoinCpus(); }
  testing::XvfbServer server{{.width = kTickScreenWidth, .height = kTickScreenHeight}};
  testing::DesktopPainter painter{server.display()};
};
std::unique_ptr<XEnvironment> environment;

XEnvironment& Environment() {
  if (!environment) environment = std::make_unique<XEnvironment>();
  return *environment;
}

// A new game on a freshly painted desktop; each frame is flushed, and the server
// has done all of it before the next one starts.
struct X11Session {
  explicit X11Session(XEnvironment& env)
      : screen((PaintBenchDesktop(env.painter), X11Options{.displayName = env.server.display().c_str()})),
        recorded(screen),
        game(recorded, [this] { endFrame(); }) {}
  Display* display() { return static_cast<Display*>(screen.display()); }
  void endFrame() { XSync(display(), False); }
  X11Screen screen;
  RecordedScreen recorded;
  BenchGame game;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each frame is timed from the start of the handler to the end of the batch
// that sends it. The pixels it put are kept on the way, and right after, once
// the server is done with them, the floor hands the very same pixels to the
// same back end, bare, timed the same way: so each frame and its floor meet the
// same machine, and the floor is what showing the frame costs with no game and
// no port around it. Neither wait for the server is timed.
void X11Tick(benchmark::State& state, const Scenario* scenario) {
  const std::string tickName = std::string("tick/x11/") + scenario->name;
  const std::string floorName = std::string("tick/x11_floor/") + scenario->name;
  X11Session session(Environment());
  Display* display = session.display();
  session.recorded.take();
  int frame = 0;
  double floorSeconds = 0;
  std::size_t puts = 0;
  for (auto _ : state) {
    scenario->keys(frame);
    const auto start = Clock::now();
    session.game.tick();
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    KeepFastest(tickName, frame, seconds);

    XSync(display, False);
    const std::vector<RecordedScreen::Put> frameputs = session.recorded.take();
    puts += frameputs.size();
    const auto floorStart = Clock::now();
    for (const RecordedScreen::Put& put : frameputs) session.screen.put(put.area, put.pixels.data());
    session.screen.endBatch();
    const double floorFrame = SecondsSince(floorStart);
    floorSeconds += floorFrame;
    KeepFastest(floorName, frame, floorFrame);
    // The floor's drawing damages the root too: its events are dropped, or the
    // game's next frame would read them in its timed part.
    XSync(display, True);
    ++frame;
  }
  state.counters["floor_us"] = floorSeconds / frame * 1e6;
  state.counters["puts/frame"] = static_cast<double>(puts) / frame;
}

}  // namespace

void RegisterTickBenchmarks() {
  for (const Scenario& scenario : kScenarios) {
    // The same frames as on X11: a long run would dig the whole screen away.
    benchmark::RegisterBenchmark((std::string("tick/headless/") + scenario.name).c_str(), HeadlessTick, &scenario)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kFrames)
        ->Repetitions(kHeadlessRepetitions)
        ->ReportAggregatesOnly(true);
  }
  for (const Scenario& scenario : kScenarios) {
    benchmark::RegisterBenchmark((std::string("tick/x11/") + scenario.name).c_str(), X11Tick, &scenario)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kFrames)
        ->UseManualTime()
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
  }
}

std::map<std::string, double> FastestFrameMeans() {
  std::map<std::string, double> means;
  for (const auto& [name, frames] : fastestFrames) {
    double sum = 0;
    for (double seconds : frames) sum += seconds;
    if (!frames.empty()) means[name] = sum / static_cast<double>(frames.size()) * 1e6;
  }
  return means;
}

void EndTickBenchmarks() { environment.reset(); }

}  // namespace deskdig::bench
