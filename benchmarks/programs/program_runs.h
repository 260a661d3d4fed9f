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
  std::string frameFloor;   // a bare X client sending the game's frames, or only the goal's blink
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

inline constexpr int kTimerWidth = 3840, kTimerHeight = 1080;

struct TimerFigures {
  std::vector<double> intervalsMs;  // between the starts of consecutive frames
  std::string tool;                 // what observed the frames
  std::string problem;
};

// Frames are seen from outside, as the game's writes to its X connection
// (perf trace, or strace where perf is missing or not allowed); the first write
// of each frame marks it. The figure walks right all the while, on a screen of
// kTimerWidth x kTimerHeight, so that every frame changes the screen.
TimerFigures MeasureTimer(const Programs& programs, int intervals);

// What a CPU run stands for in the report.
enum class CpuRole {
  Standing,              // the game, DESKDIG_DRAW=root: against the standing target, beside its floor and xpenguins
  StandingFloor,         // a bare X client blinking the goal on the root, waking on 2 ticks in 16
  StandingOverlay,       // the game under picom, drawing in its overlay: against the overlay floor
  StandingOverlayFloor,  // the same blink in a bare client's overlay window, under picom
  StandingSway,          // the game under a headless sway, in its layer-shell overlay: its own share's target
  Walking,               // the game walking, DESKDIG_DRAW=root: against the walking floor
  WalkingFloor,          // a bare X client sending the walking frames
  NoGlib,                // the game as Standing, with QT_NO_GLIB=1
  WakeFloor,             // waking 31 times a second, sending nothing
  QtTimerFloor,          // Qt's 32 ms timer, sending nothing
  Toy,                   // xpenguins, the peer
  Other,
};

struct CpuFigures {
  std::string name;
  CpuRole role = CpuRole::Other;
  double seconds = 0;  // measured, in `windows` windows taking turns with the other programs
  int windows = 0;
  bool composited = false;  // picom ran on its server
  bool underSway = false;   // "server" is then sway and swaybg, not an X server
  // Medians over the windows, % of one core.
  double ownPercent = 0;
  double serverPercent = 0;      // its X server's (or sway's and swaybg's), above that server's idle
  double compositorPercent = 0;  // picom's, above its idle
  double totalPercent = 0;       // of the windows' sums of the three
  double serverIdlePercent = 0;  // its X server's with nobody drawing, measured first
  double compositorIdlePercent = 0;
  double minTotalPercent = 0, maxTotalPercent = 0;
  double wakeupsPerSecond = 0;   // of the program's main thread: its frame rate, or whether it sleeps
  std::string problem;
};

struct CpuRun {
  std::string name;
  CpuRole role;
  std::vector<std::string> argv;
  std::map<std::string, std::string> environment{};
  bool isGame = false;      // measured once the figure stands on the shelf
  bool underPicom = false;  // picom composites its server from before the program starts
  bool walking = false;     // the game's figure walks back and forth on the shelf
  bool underSway = false;   // in a headless sway of its own instead of on an Xvfb
};

// Each program on a 1920x1080 Xvfb of its own showing the benchmark desktop, with
// picom on it when asked, or in a 1920x1080 headless sway of its own showing
// the same desktop. The servers' and compositors' idle is measured first,
// for `seconds`, with nobody drawing. Then all programs are started and stopped
// (SIGSTOP), and measured by turns: each is let go for one window of
// seconds / windows at a time, `windows` times round, so that whatever else the
// machine does weighs on all of them alike. Medians over the windows are kept.
std::vector<CpuFigures> MeasureCpu(const std::vector<CpuRun>& runs, double seconds, int windows);

}  // namespace deskdig::bench
