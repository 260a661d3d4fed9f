// deskdig on a desktop the test paints: a small Xvfb screen (with or without
// openbox), sky as the wallpaper with a dune on it, a floor window along the
// bottom and a crate window standing on it. The session starts the program,
// finds its window and watches the screen; every wait has a deadline.
//
// The goal square lands wherever the clock sends it and blinks off one tick in
// sixteen, so checks outside the figure's own box are retried until they hold:
// a goal lying over the checked pixels is gone for a moment every half second.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compositors.h"
#include "desktop_painter.h"
#include "figure.h"
#include "program.h"
#include "x_client.h"
#include "xvfb_server.h"

namespace deskdig::testing {

using namespace std::chrono_literals;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kFloorTop = 140;  // even, so a falling figure lands exactly on it
inline constexpr Box kFloor{0, kFloorTop, kScreenWidth, kScreenHeight - kFloorTop};
inline constexpr Box kCrate{250, 110, 40, 30};
inline constexpr Box kDune{0, 124, 48, 16};
// A panel across the top of the screen, as many desktops have, in the sessions
// that ask for one: it covers the top centre, where a life would start.
inline constexpr Box kTopPanel{0, 0, kScreenWidth, 28};
// A window under the top centre whose top edge lies at row 6: a figure on the
// top row stands on it, and walks off it only while jumping.
inline constexpr Box kWindowBelowTheTop{120, 6, 81, 55};
inline constexpr int kStartColumn = kScreenWidth / 2;
inline constexpr int kRestRow = kFloorTop - kFigureHeight;
// Below the game's own window, which the figure falls across first.
inline constexpr int kClearOfWindowRow = 90;

// 0x00bbggrr as "#rrggbb".
std::string HexColour(Pixel pixel);


// The cases with and without a window manager, as their names say it:
// "Openbox" or "NoWindowManager".
const char* WindowManagerLabel(bool windowManager);
// The name of a case whose parameter is whether openbox runs.
std::string WindowManagerName(const ::testing::TestParamInfo<bool>& param);

class GameSession {
 public:
  // `compositor`: started on the painted desktop before the program.
  // `depth`: the screen's bits per pixel. `topWindow`: a window mapped too,
  // near the top (kTopPanel, kWindowBelowTheTop).
  explicit GameSession(bool windowManager, Program::Launch launch = {}, Compositor compositor = Compositor::NoCompositor,
                       int depth = 24, std::optional<Box> topWindow = std::nullopt);
  ~GameSession();

  XvfbServer& server() { return *server_; }
  // Stops the compositor the session started and waits until it no longer owns
  // the screen's selection.
  ::testing::AssertionResult stopCompositor();
  XClient& x() { return *x_; }
  Program& program() { return *program_; }
  Window window() const { return window_; }
  // The title when the test first saw the window.
  const std::string& firstTitle() const { return firstTitle_; }

  // Waits for deskdig's window and for it to hold the keyboard focus.
  ::testing::AssertionResult waitForWindow();
  std::string title() { return x_->title(window_); }
  std::optional<GameStatus> waitForLives(int lives, std::chrono::milliseconds deadline = 5s);

  // The figure standing on the floor: the one place on the row above it that
  // shows it exactly, on sky.
  std::optional<Point> standingFigure();
  // Waits until the figure stands still on the floor (the same place for a
  // few ticks) and says where.
  std::optional<Point> waitForStandingFigure(std::chrono::milliseconds deadline = 6s);
  // After a life start: waits until the new figure is seen falling in the
  // centre column, above where the last one stood (its picture stays there),
  // and then standing on the floor below it.
  ::testing::AssertionResult waitForNewLifeToLand();
  // Waits until the figure is seen in the air in the 6-pixel column at
  // `column`, its top between rows `fromRow` and `toRow`.
  std::optional<Point> waitForFigureInAir(int column, int fromRow, int toRow,
                                          std::chrono::milliseconds deadline = 5s);
  // Waits until the figure stands on the floor at column `x` or right of it
  // (while the test holds Right).
  bool waitForFigureToWalkTo(int x, std::chrono::milliseconds deadline = 5s);

  // Waits until every pixel of `box` is acceptable: accept(x, y, pixel).
  template <typename Accept>
  ::testing::AssertionResult waitForPixels(const Box& box, Accept accept, std::chrono::milliseconds deadline = 4s);
  // Waits until `box` shows the desktop as painted.
  ::testing::AssertionResult waitForDesktop(const Box& box, std::chrono::milliseconds deadline = 4s);
  // Waits until the 8x8 hole dug into the floor at (holeX, kFloorTop) shows,
  // once its debris has flown: the 60 pixels of the rounded hole sky and the
  // floor intact left, right and below it. Its corners keep the floor's colour
  // unless the world was restored over them, where the whole 8x8 square is
  // open: the upper corners by a debris square's erase, any corner by the
  // goal's. The goal, the only white that can show there, is looked out for on
  // the way.
  ::testing::AssertionResult waitForDugHole(int holeX, std::chrono::milliseconds deadline = 4s);

  // Makes sure the program has handled every key sent so far. Up goes the same
  // way as they did; once the figure standing at `standing` leaves the floor,
  // Up, and so everything before it, has been handled. Returns when it stands
  // there again.
  ::testing::AssertionResult waitUntilKeysHandled(Point standing);

  // The desktop as the test painted it.
  Pixel desktopPixel(int x, int y) const;
  // Waits until the whole screen shows the desktop and nothing else.
  ::testing::AssertionResult waitForCleanScreen(std::chrono::milliseconds deadline = 5s);
  // Waits for the program to end with exit code `code`.
  ::testing::AssertionResult waitForExit(int code, std::chrono::milliseconds deadline = 8s);

 private:
  std::optional<Box> topWindow_;
  ChildProcess* compositor_ = nullptr;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<DesktopPainter> painter_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<Program> program_;
  Window window_ = 0;
  std::string firstTitle_;
};

template <typename Accept>
::testing::AssertionResult GameSession::waitForPixels(const Box& box, Accept accept,
                                                      std::chrono::milliseconds deadline) {
  int wrong = 0;
  Point first{-1, -1};
  Pixel seen = 0;
  const bool shown = WaitFor(deadline, [&] {
    const ScreenArea area = x_->read(box);
    wrong = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
      for (int x = box.x; x < box.x + box.w; ++x) {
        if (accept(x, y, area.at(x, y))) continue;
        if (wrong++ == 0) {
          first = {x, y};
          seen = area.at(x, y);
        }
      }
    }
    return wrong == 0;
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels of the " << box.w << "x" << box.h << " box at (" << box.x
                                       << ", " << box.y << ") are wrong, the first at (" << first.x << ", " << first.y
                                       << ") showing " << HexColour(seen) << " where " << HexColour(desktopPixel(first.x, first.y))
                                       << " was painted";
}

// Waits until `read()` (an optional place) gives the same place for 100 ms,
// three ticks without a step, and says it; nothing at the deadline.
template <typename Read>
auto WaitUntilStill(std::chrono::milliseconds deadline, Read read) -> decltype(read()) {
  decltype(read()) place;
  auto since = std::chrono::steady_clock::now();
  const bool still = WaitFor(deadline, [&] {
    const auto now = read();
    const auto time = std::chrono::steady_clock::now();
    if (!now || now != place) {
      place = now;
      since = time;
      return false;
    }
    return time - since >= 100ms;
  });
  return still ? place : decltype(read()){};
}

// Holds a key down for as long as it lives.
class HeldKey {
 public:
  HeldKey(XClient& x, unsigned long keysym) : x_(x), keysym_(keysym) { x_.press(keysym_); }
  ~HeldKey() { release(); }
  void release() {
    if (held_) x_.release(keysym_);
    held_ = false;
  }

 private:
  XClient& x_;
  unsigned long keysym_;
  bool held_ = true;
};

}  // namespace deskdig::testing
