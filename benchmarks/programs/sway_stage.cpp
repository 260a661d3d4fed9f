#include "sway_stage.h"

#include <stdexcept>

#if DESKDIG_BENCH_SWAY

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bench_desktop.h"
#include "desktop_painter.h"
#include "files.h"
#include "headless_sway.h"
#include "stage.h"

namespace deskdig::bench {

using testing::ChildProcess;
using testing::HeadlessSway;

namespace {

// The game's own window (its title and menu) floats on the ground, lower left,
// far from where the figure stands and from any screen read of it.
std::vector<std::string> WindowRules(int height) {
  return {"default_floating_border none",
          "for_window [app_id=\"deskdig\"] floating enable, move position 0 " + std::to_string(height / 2 + 80)};
}

testing::Picture BenchWallpaper(int width, int height) {
  const std::vector<DesktopBox> boxes = BenchDesktopBoxes(width, height);
  return testing::PictureOf(width, height, [&boxes](int x, int y) {
    Pixel colour = testing::kSky;
    for (const DesktopBox& b : boxes) {
      if (b.box.contains(x, y)) colour = b.colour;
    }
    return colour;
  });
}

// HeadlessSway keeps its processes to itself: they are found as this
// process's children whose command line names the session's own directory,
// which nothing else started here does.
pid_t ChildRunning(const std::string& program, const std::string& sessionDirectory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream statFile(entry.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command's name may hold spaces and parentheses; the fields after it do not.
    const std::size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) continue;
    std::istringstream fields(stat.substr(afterName + 1));
    std::string state;
    pid_t parent = 0;
    if (!(fields >> state >> parent) || parent != getpid()) continue;
    std::ifstream cmdlineFile(entry.path() / "cmdline");
    const std::string cmdline((std::istreambuf_iterator<char>(cmdlineFile)), std::istreambuf_iterator<char>());
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    if (std::filesystem::path(first).filename() == program && cmdline.find(sessionDirectory) != std::string::npos) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

int WhitePixels(const testing::Picture& screen, int width, const testing::Box& box) {
  int white = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      if (screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] ==
          testing::kWhite) {
        ++white;
      }
    }
  }
  return white;
}

}  // namespace

struct SwayStage::Session {
  Session(int width, int height)
      : sway({.width = width,
              .height = height,
              .wallpaper = BenchWallpaper(width, height),
              .configLines = WindowRules(height)}),
        gameLog(sway.directory() + "/game.log") {}

  HeadlessSway sway;
  std::string gameLog;  // in the session's directory, gone with it
};

std::string SwayStage::Missing() { return HeadlessSway::Missing(); }

SwayStage::SwayStage(int width, int height)
    : session_(std::make_unique<Session>(width, height)) {
  sway_ = ChildRunning("sway", session_->sway.directory());
  swaybg_ = ChildRunning("swaybg", session_->sway.directory());
  // Without sway's own process its share would read as nothing, not as missing.
  if (sway_ == 0) throw std::runtime_error("sway's process was not found among the benchmark's children");
  if (swaybg_ == 0) throw std::runtime_error("swaybg's process was not found among the benchmark's children");
}

SwayStage::~SwayStage() = default;

std::optional<ChildProcess> SwayStage::startStandingGame(const std::string& program, std::string& problem) {
  HeadlessSway& sway = session_->sway;
  const std::string shared = sway.shareWithUser(program);
  // No session bus, as in a bare sway session: libdbus would start a launcher.
  ChildProcess game = sway.start({"env", "DBUS_SESSION_BUS_ADDRESS=", shared}, session_->gameLog);
  // Each read costs a screen's worth of PPM, a few tenths of a second; the
  // figure needs about 1.5 s to fall onto the shelf.
  const bool stands = testing::WaitFor(kStartDeadline, [&] {
    if (!game.running()) return true;
    try {
      return figureStands();
    } catch (const std::exception& error) {
      problem = error.what();
      return true;
    }
  });
  if (!problem.empty()) return std::nullopt;
  if (!game.running()) {
    problem = "the game ended at its start: " + gameLogTail();
    return std::nullopt;
  }
  if (!stands) {
    problem = "the figure did not stand on the shelf within 15 s: " + gameLogTail();
    return std::nullopt;
  }
  return game;
}

bool SwayStage::figureStands() {
  HeadlessSway& sway = session_->sway;
  return WhitePixels(sway.readScreen(), sway.screenWidth(), StandingFigureArea(sway.screenWidth())) >= kFigurePixels;
}

std::string SwayStage::gameLogTail() const { return Tail(session_->gameLog); }

}  // namespace deskdig::bench

#else

namespace deskdig::bench {

struct SwayStage::Session {};

std::string SwayStage::Missing() {
  return "deskdig_bench was built without the Wayland back end and its test fixtures (DESKDIG_WAYLAND and "
         "DESKDIG_TESTS on)";
}

SwayStage::SwayStage(int, int) { throw std::runtime_error(Missing()); }

SwayStage::~SwayStage() = default;

std::optional<testing::ChildProcess> SwayStage::startStandingGame(const std::string&, std::string& problem) {
  problem = Missing();
  return std::nullopt;
}

bool SwayStage::figureStands() { return false; }

std::string SwayStage::gameLogTail() const { return ""; }

}  // namespace deskdig::bench

#endif
