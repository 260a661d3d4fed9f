// What the measurements of the real program share: an Xvfb of their own showing
// the benchmark desktop, a client watching it, a log of what the programs print,
// a compositor when asked for, and the game started and standing on the shelf.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop_painter.h"
#include "screen_watch.h"
#include "xvfb_server.h"

namespace deskdig::bench {

inline constexpr int kCpuWidth = 1920, kCpuHeight = 1080;
inline constexpr int kFigurePixels = 8;  // of the 28 a standing figure shows
inline constexpr std::chrono::milliseconds kStartDeadline{15000};

double MillisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to);
// A new empty file under /tmp.
std::string TemporaryFile(const char* stem);
// The end of a log, for a problem's description.
std::string Tail(const std::string& path);

struct Stage {
  Stage(int width, int height);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // A program on this server (DISPLAY set), printing into the log.
  testing::ChildProcess start(const std::vector<std::string>& argv,
                              std::map<std::string, std::string> environment = {});
  // The desktop as painted, whatever was drawn on it since.
  void repaint();
  // Starts picom (xrender, no configuration file) and waits until it composites;
  // "" when it does, else why not.
  std::string startCompositor();

  testing::XvfbServer server;
  testing::DesktopPainter painter;
  ScreenWatch watch;
  std::string log;
  testing::ChildProcess* compositor = nullptr;  // owned by the server
};

// Starts the game and waits until its figure stands on the shelf; nothing, with
// `problem` said, when it does not.
std::optional<testing::ChildProcess> StartStandingGame(Stage& stage, const std::string& program,
                                                       const std::map<std::string, std::string>& environment,
                                                       std::string& problem);

}  // namespace deskdig::bench
