#include "wayland_game.h"

#include <sys/wait.h>

#include <regex>
#include <stdexcept>

#include "desktop.h"

namespace deskdig::testing {
namespace {

constexpr char kGameAppId[] = "deskdig";
constexpr char kClickTargetAppId[] = "deskdig-click-target";

bool FigureWhite(int frame, int dx, int dy) { return kFigureFrames[frame][dy][dx] == '#'; }

// Whether `screen` shows the figure, in either frame, with its top-left corner
// at (x, y), every other pixel of its box as at the launch.
bool ShowsFigureAt(const Picture& screen, int x, int y) {
  for (int frame = 0; frame < 2; ++frame) {
    bool shows = true;
    for (int dy = 0; dy < kFigureHeight && shows; ++dy) {
      for (int dx = 0; dx < kFigureWidth && shows; ++dx) {
        const Pixel pixel = screen[static_cast<std::size_t>(y + dy) * kScreenWidth + x + dx];
        shows = pixel == (FigureWhite(frame, dx, dy) ? kWhite : LaunchPixel(x + dx, y + dy));
      }
    }
    if (shows) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string WaylandGame::Missing() {
  std::string missing = HeadlessSway::Missing();
  for (const char* program : {"swaymsg", "wtype"}) {
    if (FindProgram(program).empty()) missing += std::string(missing.empty() ? "" : "; ") + program + " not installed";
  }
  return missing;
}

WaylandGame::WaylandGame(const GameOptions& options)
    : output_("/tmp/deskdig-wayland-e2e-out-XXXXXX"), clicks_("/tmp/deskdig-wayland-e2e-clicks-XXXXXX") {
  scale_ = options.outputScale;
  const int s = scale_;
  const Picture desktop = PictureOf(kScreenWidth * s, kScreenHeight * s, [&](int x, int y) { return LaunchPixel(x / s, y / s); });
  SwayOptions sway{.width = kScreenWidth * s, .height = kScreenHeight * s, .scale = s, .wallpaper = desktop,
                   .configLines = WindowRules()};
  if (options.onSecondOutput) {
    sway.wallpaper = Picture(desktop.size(), kPanel);
    sway.moreOutputs = {SwayOutput{.width = kScreenWidth * s, .height = kScreenHeight * s, .scale = s, .wallpaper = desktop}};
    playedOutput_ = "HEADLESS-2";
  }
  sway_ = std::make_unique<HeadlessSway>(sway);
  // A new window opens on the focused output, at its place there: the first.
  if (options.onSecondOutput) sway_->run({"swaymsg", "focus", "output", "HEADLESS-1"});
  if (options.clickTarget) {
    const std::string target = sway_->shareWithUser(DESKDIG_CLICK_TARGET);
    clickTarget_ = sway_->start({target, std::to_string(kClickTarget.w), std::to_string(kClickTarget.h), HexColour(kSky)},
                                clicks_.path());
    // In place and painted before the game reads the screen, so it is part of the ground.
    std::optional<TreeWindow> shown;
    const bool placed = WaitFor(5s, [&] {
      shown = FindWindow(sway_->outputOf({"swaymsg", "-t", "get_tree"}), kClickTargetAppId);
      return shown && shown->rect.x == kClickTarget.x && shown->rect.y == kClickTarget.y &&
             shown->rect.w == kClickTarget.w && shown->rect.h == kClickTarget.h;
    });
    if (!placed || sway_->waitForScreen(LaunchPicture()) != LaunchPicture()) {
      throw std::runtime_error("the click target did not show at its place: " + clicks());
    }
  }
  const std::string program = sway_->shareWithUser(DESKDIG_E2E_PROGRAM);
  // No session bus, as in a bare sway session: where one is asked for, libdbus
  // would otherwise start a launcher.
  programArgv_ = {"env", "DBUS_SESSION_BUS_ADDRESS="};
  programArgv_.insert(programArgv_.end(), options.wrapper.begin(), options.wrapper.end());
  programArgv_.push_back(program);
  programArgv_.insert(programArgv_.end(), options.arguments.begin(), options.arguments.end());
  if (!options.startLater) start();
}

Picture WaylandGame::screen() {
  const Picture shown = sway_->readScreen(playedOutput_);
  if (scale_ == 1) return shown;
  const int s = scale_, width = kScreenWidth * s;
  return PictureOf(kScreenWidth, kScreenHeight, [&](int x, int y) {
    const Pixel corner = shown[static_cast<std::size_t>(y * s) * width + x * s];
    for (int dy = 0; dy < s; ++dy) {
      for (int dx = 0; dx < s; ++dx) {
        if (shown[static_cast<std::size_t>(y * s + dy) * width + x * s + dx] != corner) return kMixedBlock;
      }
    }
    return corner;
  });
}

void WaylandGame::start() { program_ = sway_->start(programArgv_, output_.path()); }

WaylandGame::~WaylandGame() {
  // The program ends before its compositor does.
  program_.stop();
  clickTarget_.stop();
}

::testing::AssertionResult WaylandGame::waitForWindow() {
  std::optional<TreeWindow> shown;
  const bool placed = WaitFor(10s, [&] {
    shown = FindWindow(sway_->outputOf({"swaymsg", "-t", "get_tree"}), kGameAppId);
    // With two outputs sway lays the first out after the second (both
    // kScreenWidth wide): the place is the same within the output.
    return (shown && shown->rect.x % kScreenWidth == kGameWindowX && shown->rect.y == kGameWindowY) ||
           !program_.running();
  });
  if (!placed || !shown) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (shown) failure << "the window is at (" << shown->rect.x << ", " << shown->rect.y << "), not at its place; ";
    return failure << "no window with app_id deskdig appeared at its place; the program's output: " << output();
  }
  firstTitle_ = shown->title;
  window_ = shown->rect;
  return focusGame();
}

::testing::AssertionResult WaylandGame::focusGame() {
  sway_->run({"swaymsg", std::string("[app_id=\"") + kGameAppId + "\"] focus"});
  if (WaitFor(5s, [&] {
        const auto shown = FindWindow(sway_->outputOf({"swaymsg", "-t", "get_tree"}), kGameAppId);
        return shown && shown->focused;
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the game's window did not get the focus";
}

std::string WaylandGame::title() {
  const auto shown = FindWindow(sway_->outputOf({"swaymsg", "-t", "get_tree"}), kGameAppId);
  return shown ? shown->title : "";
}

std::optional<GameStatus> WaylandGame::waitForLives(int lives, std::chrono::milliseconds deadline) {
  return WaitForLives([this] { return title(); }, lives, deadline);
}

std::vector<std::string> WaylandGame::wtype(const std::vector<std::string>& keys) const {
  // Each wtype is a new virtual keyboard. sway gives it to the focused window
  // some time after wtype announces it, not in order with its keys: a key
  // sent at once goes missing now and then (a press seen as already held at
  // the window's keyboard enter, which Qt does not report). wtype waits first,
  // then taps a Shift for nothing, so no key of the test's is the first.
  std::vector<std::string> argv = {"wtype", "-s", "500", "-P", "Shift_L", "-p", "Shift_L"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return argv;
}

::testing::AssertionResult WaylandGame::type(const std::vector<std::string>& keys) {
  const int status = sway_->run(wtype(keys));
  if (ExitedWith(status, 0)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "wtype ended with " << DescribeStatus(status) << ": " << sway_->log();
}

ChildProcess WaylandGame::typeInBackground(const std::vector<std::string>& keys) {
  return sway_->start(wtype(keys), "/dev/null");
}

::testing::AssertionResult WaylandGame::click(int x, int y) {
  const std::string tool = sway_->shareWithUser(DESKDIG_VIRTUAL_CLICK);
  const std::string said = sway_->directory() + "/virtual_click.out";
  const int status = sway_->run(
      {tool, std::to_string(x), std::to_string(y), std::to_string(kScreenWidth), std::to_string(kScreenHeight)}, said);
  if (ExitedWith(status, 0)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "virtual_click ended with " << DescribeStatus(status) << ": " << ReadFile(said);
}

::testing::AssertionResult WaylandGame::waitForScene(Scene scene, std::chrono::milliseconds deadline) {
  // The window's place is in the layout's units, which are game pixels here.
  if (playedOutput_.empty()) scene.ignored.push_back(window_);
  ::testing::AssertionResult shown = ::testing::AssertionFailure() << "the screen was never read";
  WaitFor(deadline, [&] {
    shown = Shows(screen(), scene);
    return static_cast<bool>(shown);
  });
  return shown;
}

std::optional<Point> WaylandGame::waitForFigureInAir(int column, int fromRow, int toRow,
                                                     std::chrono::milliseconds deadline) {
  std::optional<Point> seen;
  WaitFor(deadline, [&] {
    const Picture shown = screen();
    for (int y = fromRow; y <= toRow && !seen; ++y) {
      if (ShowsFigureAt(shown, column, y)) seen = Point{column, y};
    }
    return seen.has_value();
  });
  return seen;
}

int WaylandGame::waitForExit(std::chrono::milliseconds deadline) { return program_.wait(deadline); }

}  // namespace deskdig::testing
