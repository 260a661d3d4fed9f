// deskdig in a headless sway the test starts, on the painted desktop
// (desktop.h), run as the session's user. The session starts the program,
// finds its window in sway's tree, gives it the keyboard, types into it with
// wtype, clicks with virtual_click and reads the screen with grim; every wait
// has a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "headless_sway.h"
#include "scene.h"
#include "status_line.h"
#include "sway_tree.h"

namespace deskdig::testing {

using namespace std::chrono_literals;



// In a screen() read, a block of the output that is not all one colour; no
// colour of the desktop or the game.
inline constexpr Pixel kMixedBlock = 0x00FF00FFu;

// The lines of `text`.
std::vector<std::string> Lines(const std::string& text);

struct GameOptions {
  // The click target (desktop.h) is on the screen before the game starts.
  bool clickTarget = false;
  // Words the program's command line follows (e.g. strace and its options),
  // run as the session's user too.
  std::vector<std::string> wrapper{};
  // The program starts only at start(), so the test may use the desktop first.
  bool startLater = false;
  // The output's scale: the desktop is painted in blocks of this many pixels,
  // and screen() gives the picture in those blocks.
  int outputScale = 1;
  // The desktop is on a second output, right of a first one of one colour
  // (kPanel), where the game's window opens; screen() reads the second.
  bool onSecondOutput = false;
  std::vector<std::string> arguments{};  // the program's
};

class WaylandGame {
 public:
  // "" when everything the session needs is installed, else what is missing.
  static std::string Missing();

  explicit WaylandGame(const GameOptions& options = {});
  ~WaylandGame();

  // Starts the program, when the options held it back.
  void start();

  HeadlessSway& sway() { return *sway_; }
  // The program's process (the wrapper's, when it runs under one).
  pid_t pid() const { return program_.pid(); }
  // What the program wrote so far, its standard and error output together.
  std::string output() const { return ReadFile(output_.path()); }
  // What the click target printed so far.
  std::string clicks() const { return ReadFile(clicks_.path()); }

  // Waits for the game's window to be mapped at its place, focuses it and
  // waits for it to have the keyboard.
  ::testing::AssertionResult waitForWindow();
  const std::string& firstTitle() const { return firstTitle_; }
  std::string title();
  // Waits until the title shows `lives` lives; the status then, or nullopt.
  std::optional<GameStatus> waitForLives(int lives, std::chrono::milliseconds deadline = 5s);
  ::testing::AssertionResult focusGame();

  // Types into the focused window: `keys` are wtype's own words, e.g.
  // {"-P", "Right", "-s", "500", "-p", "Right"}. Waits until wtype is done.
  ::testing::AssertionResult type(const std::vector<std::string>& keys);
  // The same, without waiting: wtype's process.
  ChildProcess typeInBackground(const std::vector<std::string>& keys);

  // A left click at (x, y) on the screen through a virtual pointer; succeeds
  // once the compositor has taken it, wherever it went.
  ::testing::AssertionResult click(int x, int y);

  // The screen the game plays on, in game pixels: at an output scale s each is
  // the colour of its s x s block, or kMixedBlock where the block is not one
  // colour.
  Picture screen();
  // The first output when the game plays on the second.
  Picture firstOutput() { return sway_->readScreen("HEADLESS-1"); }
  // Waits until the screen shows `scene` (the game's window left out).
  ::testing::AssertionResult waitForScene(Scene scene, std::chrono::milliseconds deadline = 6s);
  // Waits until the figure is seen in the 6-pixel column at `column`, its top
  // between rows `fromRow` and `toRow`, on sky.
  std::optional<Point> waitForFigureInAir(int column, int fromRow, int toRow, std::chrono::milliseconds deadline = 5s);

  // The program's wait status once it ends, or -1 at the deadline.
  int waitForExit(std::chrono::milliseconds deadline);

 private:
  std::vector<std::string> wtype(const std::vector<std::string>& keys) const;

  std::unique_ptr<HeadlessSway> sway_;
  TemporaryFile output_;
  TemporaryFile clicks_;
  ChildProcess clickTarget_;
  std::vector<std::string> programArgv_;
  ChildProcess program_;
  std::string firstTitle_;
  Box window_{0, 0, 0, 0};
  int scale_ = 1;
  std::string playedOutput_;
};

}  // namespace deskdig::testing
