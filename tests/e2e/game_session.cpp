/*
 * Runs the game on a desktop the test paints on Xvfb and answers questions by reading the screen
 * back. The constructor builds the server, painter, desktop windows, client and optional
 * compositor. It confirms the painted desktop before launching the program, and the destructor
 * takes them down in the reverse order. waitForWindow sets window_, so it must come before
 * title(), firstTitle() or any focus check. Pixel checks go through desktopPixel and
 * waitForPixels, and figure checks go through FindFigures.
 */
#include "game_session.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cstdio>
#include <regex>

namespace deskdig::testing {

std::string HexColour(Pixel pixel) {
  char text[8];
  // The low byte is red. For example, 0x0000ff becomes "#ff0000" and 0xff0000 becomes "#0000ff".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
  return text;
}

const char* WindowManagerLabel(bool windowManager) { return windowManager ? "Openbox" : "NoWindowManager"; }

std::string WindowManagerName(const ::testing::TestParamInfo<bool>& param) { return WindowManagerLabel(param.param); }

GameSession::GameSession(bool windowManager, Program::Launch launch, Compositor compositor, int depth,
                         std::optional<Box> topWindow)
    : topWindow_(topWindow) {
  server_ = std::make_unique<XvfbServer>(
      XvfbOptions{.width = kScreenWidth, .height = kScreenHeight, .depth = depth, .windowManager = windowManager});
  painter_ = std::make_unique<DesktopPainter>(server_->display());
  // Painted after the window manager is up, which may set the root itself.
  painter_->setWallpaper(kSky, {{kDune, kGround}});
  // The floor and crate are real windows, not wallpaper, so the figure can stand on them.
  painter_->mapWindow(kFloor, kGround, {0, 0, 0, 0}, kGround);
  painter_->mapWindow(kCrate, kWindow, {0, 0, 0, 0}, kWindow);
  // This is mapped last, so it lies over the others; desktopPixel checks it first for the same
  // reason.
  if (topWindow_) painter_->mapWindow(*topWindow_, kWindow, {0, 0, 0, 0}, kWindow);
  x_ = std::make_unique<XClient>(server_->display());
  // The compositor starts before the clean-screen check, so that check sees the composited picture
  // the program will also face.
  if (compositor != Compositor::NoCompositor) compositor_ = &StartCompositor(*server_, compositor);
  const ::testing::AssertionResult painted = waitForCleanScreen(2s);
  // The constructor cannot use gtest assertions, so a desktop that never shows as painted throws
  // instead.
  if (!painted) throw std::runtime_error(std::string("the desktop did not show as painted: ") + painted.message());
  // The program starts only after the screen matched the painted desktop, so any later difference
  // is the program's.
  program_ = std::make_unique<Program>(server_.get(), launch);
}

::testing::AssertionResult GameSession::stopCompositor() {
  if (compositor_ == nullptr) return ::testing::AssertionFailure() << "no compositor was started";
  compositor_->stop();
  if (!WaitFor(3s, [&] { return !CompositorRuns(server_->display()); })) {
    return ::testing::AssertionFailure() << "the compositor still owns the screen";
  }
  return ::testing::AssertionSuccess();
}

GameSession::~GameSession() {
  // The program ends before its server does.
  program_.reset();
  // x_ and painter_ hold connections to the server, so they also go before server_, which is
  // destroyed after this body.
  x_.reset();
  painter_.reset();
}

::testing::AssertionResult GameSession::waitForWindow() {
  std::optional<Window> found;
  if (!WaitFor(10s, [&] {
        found = x_->findWindow([](const std::string& t) { return ParseStatus(t).has_value(); });
        // The wait also ends when the program has exited, so a crash fails at once instead of
        // after ten seconds.
        return found.has_value() || !program_->running();
      }) ||
      !found) {
    std::string windows;
    for (Window w : x_->clientWindows()) {
      windows += " [" + x_->title(w) + (x_->viewable(w) ? " viewable]" : " unmapped]");
    }
    return ::testing::AssertionFailure() << "no window titled SC=.. R=.. appeared; the program's error output: "
                                         << program_->errorOutput() << "; windows:" << windows
                                         << "; server log: " << server_->log();
  }
  window_ = *found;
  firstTitle_ = x_->title(window_);
  if (!WaitFor(5s, [&] { return x_->hasFocus(window_); })) {
    return ::testing::AssertionFailure() << "the window did not get the keyboard focus";
  }
  return ::testing::AssertionSuccess();
}

std::optional<GameStatus> GameSession::waitForLives(int lives, std::chrono::milliseconds deadline) {
  return WaitForLives([this] { return title(); }, lives, deadline);
}

std::optional<Point> GameSession::standingFigure() {
  // Only the band one figure tall above the floor is read, rows kRestRow to kFloorTop - 1, so a
  // figure in the air is not counted.
  const ScreenArea row = x_->read({0, kRestRow, kScreenWidth, kFigureHeight});
  const std::vector<Point> found = FindFigures(row, kSky);
  // No match and several matches both give nullopt, so "standing" means exactly one figure on that
  // row.
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

std::optional<Point> GameSession::waitForStandingFigure(std::chrono::milliseconds deadline) {
  return WaitUntilStill(deadline, [this] { return standingFigure(); });
}

::testing::AssertionResult GameSession::waitForNewLifeToLand() {
  // With kRestRow 128 and figure height 12, tops run from 90 to 115. The strip then ends at row
  // 126, above the last figure's picture standing at 128.
  if (!waitForFigureInAir(kStartColumn, kClearOfWindowRow, kRestRow - kFigureHeight - 1)) {
    return ::testing::AssertionFailure() << "no new figure fell from the top centre";
  }
  if (waitForStandingFigure() != Point{kStartColumn, kRestRow}) {
    return ::testing::AssertionFailure() << "the new figure did not land below the top centre";
  }
  return ::testing::AssertionSuccess();
}

std::optional<Point> GameSession::waitForFigureInAir(int column, int fromRow, int toRow,
                                                     std::chrono::milliseconds deadline) {
  std::optional<Point> seen;
  WaitFor(deadline, [&] {
    const ScreenArea strip = x_->read({column, fromRow, kFigureWidth, toRow - fromRow + kFigureHeight});
    // The falling figure can cross more than sky, so any non-white surrounding pixel is accepted.
    const std::vector<Point> found = FindFigures(strip, std::nullopt);
    if (!found.empty()) seen = found.front();
    return seen.has_value();
  });
  return seen;
}

bool GameSession::waitForFigureToWalkTo(int x, std::chrono::milliseconds deadline) {
  return WaitFor(deadline, [&] {
    const std::optional<Point> now = standingFigure();
    // The check uses >= rather than equality, so a figure that walked past x between reads still
    // counts.
    return now && now->x >= x;
  });
}

Pixel GameSession::desktopPixel(int x, int y) const {
  if (topWindow_ && topWindow_->contains(x, y)) return kWindow;
  if (kFloor.contains(x, y)) return kGround;
  if (kCrate.contains(x, y)) return kWindow;
  if (kDune.contains(x, y)) return kGround;
  return kSky;
}

::testing::AssertionResult GameSession::waitForDesktop(const Box& box, std::chrono::milliseconds deadline) {
  return waitForPixels(box, [this](int x, int y, Pixel p) { return p == desktopPixel(x, y); }, deadline);
}

::testing::AssertionResult GameSession::waitForDugHole(int holeX, std::chrono::milliseconds deadline) {
  bool goalCrossed = false;
  const auto hole = [&](int x, int y, Pixel p) {
    // goalCrossed is never reset. Once white shows in any read, every later read accepts sky in
    // all four corners.
    if (p == kWhite) goalCrossed = true;
    const int dx = x - holeX, dy = y - kFloorTop;
    const bool inside = dx >= 0 && dx < 8 && dy >= 0 && dy < 8;
    // The four corners of the 8x8 square are excluded, leaving 60 pixels that must be sky. For
    // example, with holeX 154, pixel (161, 147) gives dx 7, dy 7, a corner.
    const bool corner = (dx == 0 || dx == 7) && (dy == 0 || dy == 7);
    if (!inside) return p == desktopPixel(x, y);
    if (!corner) return p == kSky;
    // A corner may be floor, or sky when it is an upper corner (dy 0) or after the goal has been
    // seen.
    return p == kGround || (p == kSky && (dy == 0 || goalCrossed));
  };
  // The box has one column on each side and one row below: holeX 154 checks x 153 to 162 and rows
  // 140 to 148.
  return waitForPixels({holeX - 1, kFloorTop, 10, 9}, hole, deadline);
}

::testing::AssertionResult GameSession::waitForCleanScreen(std::chrono::milliseconds deadline) {
  return waitForDesktop({0, 0, kScreenWidth, kScreenHeight}, deadline);
}

::testing::AssertionResult GameSession::waitUntilKeysHandled(Point standing) {
  {
    // The scope releases Up before the landing wait, so the jump ends.
    HeldKey up(*x_, XK_Up);
    if (!WaitFor(3s, [&] { return standingFigure() != standing; })) {
      return ::testing::AssertionFailure() << "the figure did not jump on Up: keys are not handled";
    }
  }
  const std::optional<Point> again = waitForStandingFigure();
  // Comparing optionals makes a figure that never settled (nullopt) fail, like one that landed
  // elsewhere.
  if (again == standing) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the figure did not come down where it jumped";
}

::testing::AssertionResult GameSession::waitForExit(int code, std::chrono::milliseconds deadline) {
  return program_->waitForExitWith(code, deadline);
}

}  // namespace deskdig::testing
