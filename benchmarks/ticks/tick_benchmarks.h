// The frame tick under Google Benchmark, in this process: on the in-memory
// screen, and on an Xvfb screen next to a floor that shows the same pixels
// through the same back end, bare.
#pragma once

#include <map>
#include <string>

namespace deskdig::bench {

inline constexpr int kTickScreenWidth = 1920;
inline constexpr int kTickScreenHeight = 1080;

// Registers every tick benchmark, in the order they run.
void RegisterTickBenchmarks();
// For each X11 tick and floor benchmark by name, the mean over its frames of
// each frame's fastest time in the repetitions, in microseconds.
std::map<std::string, double> FastestFrameMeans();
// Stops the X server the X11 benchmarks played on, so later measurements run on
// a quiet machine.
void EndTickBenchmarks();

}  // namespace deskdig::bench
