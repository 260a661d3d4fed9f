// The game under Wayland for the CPU runs: a headless sway of the tests
// (tests/support/wayland) at the CPU runs' size, its wallpaper the benchmark
// desktop, so the figure falls onto the same shelf as on the Xvfb stages.
// Built without the Wayland back end, it says so instead of starting.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "child_process.h"

namespace deskdig::bench {

class SwayStage {
 public:
  // "" when a headless sway can run here, else why not.
  static std::string Missing();

  // Starts sway showing the desktop. Throws std::runtime_error (with why).
  SwayStage(int width, int height);
  ~SwayStage();
  SwayStage(const SwayStage&) = delete;
  SwayStage& operator=(const SwayStage&) = delete;

  // The compositor's and the wallpaper client's processes, whose CPU counts
  // with the game's; 0 for one not found.
  pid_t swayPid() const { return sway_; }
  pid_t wallpaperPid() const { return swaybg_; }

  // Starts the game in the session (only WAYLAND_DISPLAY, no DISPLAY: it
  // chooses Wayland) and waits, reading the screen, until its figure stands on
  // the shelf; nothing, with `problem` said, when it does not.
  std::optional<testing::ChildProcess> startStandingGame(const std::string& program, std::string& problem);
  // Whether the screen, read now, shows the figure standing on the shelf.
  bool figureStands();
  // The end of what the game printed, for a problem's description.
  std::string gameLogTail() const;

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  pid_t sway_ = 0, swaybg_ = 0;
};

}  // namespace deskdig::bench
