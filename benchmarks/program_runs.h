// Measurements of the real program from outside, each on an Xvfb of its own:
// launch to first frame and resident memory, the frame timer's intervals, and the
// CPU it takes while the figure stands, next to floors and a desktop toy.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace deskdig::bench {

struct Programs {
  std::string deskdig;      // the game
  std::string launchFloor;  // open, copy the root, read it once through MIT-SHM
  std::string frameFloor;   // a bare X client drawing a standing frame 31 times a second
  std::string qtFrameFloor; // the same from a Qt Widgets program's 32 ms timer
  std::string toy;          // xpenguins, "" when it is not installed
};

struct LaunchFigures {
  int width = 0, height = 0;
  std::vector<double> gameMs;       // launch to the figure's first pixels on the screen
  std::vector<double> windowMs;     // launch to the game's window being mapped
  std::vector<double> floorMs;      // launch to the floor's mark on the screen
  std::vector<double> residentMiB;  // the game's VmRSS one second after its first frame
  std::string problem;              // why figures are missing
};

// `runs` launches of the game and of the floor, taking turns, after one of each
// that is not counted (it fills the page cache).
LaunchFigures MeasureLaunch(const Programs& programs, int width, int height, int runs);

struct TimerFigures {
  std::vector<double> intervalsMs;  // between the starts of consecutive frames
  std::string tool;                 // what observed the frames
  std::string problem;
};

// Frames are seen from outside, as the game's writes to its X connection
// (perf trace, or strace where perf is missing or not allowed); the first write
// of each frame marks it. The game stands on the shelf for all of them.
TimerFigures MeasureTimer(const Programs& programs, int intervals);

struct CpuFigures {
  std::string name;
  double seconds = 0;  // measured, in `windows` windows taking turns with the other programs
  int windows = 0;
  // Medians over the windows, % of one core.
  double ownPercent = 0;
  double serverPercent = 0;      // its X server's, above that server's idle
  double serverIdlePercent = 0;  // its X server's with nobody drawing, measured first
  double minTotalPercent = 0, maxTotalPercent = 0;
  double wakeupsPerSecond = 0;   // of the program's main thread: its frame rate
  std::string problem;
  double totalPercent() const { return ownPercent + serverPercent; }
};

struct CpuRun {
  std::string name;
  std::vector<std::string> argv;
  std::map<std::string, std::string> environment{};
  bool isGame = false;  // measured once the figure stands on the shelf
};

// Each program on a 1920x1080 Xvfb of its own showing the benchmark desktop. The
// servers' idle is measured first, for `seconds`, with nobody drawing. Then all
// programs are started and stopped (SIGSTOP), and measured by turns: each is let
// go for one window of seconds / windows at a time, `windows` times round, so
// that whatever else the machine does weighs on all of them alike. Medians over
// the windows are kept.
std::vector<CpuFigures> MeasureCpu(const std::vector<CpuRun>& runs, double seconds, int windows);

}  // namespace deskdig::bench
