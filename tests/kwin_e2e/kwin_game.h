// deskdig in a headless KWin the test starts (headless_kwin.h), on the painted
// desktop of the sway cases (desktop.h), run as the session's user, reading
// the screen through the desktop portal as on KDE Plasma. The session places
// the game's window with a KWin rule where the figure never goes, types into
// it through KWin's fake input (fake_keys), and reads its title through a KWin
// script and the screen through KWin's ScreenShot2; every wait has a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "headless_kwin.h"
#include "scene.h"
#include "status_line.h"

namespace deskdig::testing {

using namespace std::chrono_literals;

class KwinGame {
 public:
  // "" when everything the session needs is installed, else what is missing.
  static std::string Missing();
  // Starts a game into `game`; "" then, else why it cannot be played here
  // (something missing, or KWin unable to run on this machine).
  static std::string Start(std::optional<KwinGame>& game);

  KwinGame();
  ~KwinGame();

  HeadlessKwin& kwin() { return *kwin_; }
  pid_t pid() const { return program_.pid(); }
  // What the program wrote so far, its standard and error output together.
  std::string output() const { return ReadFile(output_.path()); }

  // Waits for the game's window to show at its place with the keyboard.
  ::testing::AssertionResult waitForWindow();
  const std::string& firstTitle() const { return firstTitle_; }
  std::string title();
  std::optional<GameStatus> waitForLives(int lives, std::chrono::milliseconds deadline = 5s);

  // Sends fake_keys' steps (e.g. {"+Right", "4000", "-Right"}) to the
  // focused window and waits until the compositor has taken them.
  ::testing::AssertionResult keys(const std::vector<std::string>& steps);
  // The same, without waiting: fake_keys' process.
  ChildProcess keysInBackground(const std::vector<std::string>& steps);

  Picture screen() { return kwin_->readScreen(); }
  // Waits until the screen shows `scene` (the game's window left out).
  ::testing::AssertionResult waitForScene(Scene scene, std::chrono::milliseconds deadline = 6s);
  // The program's wait status once it ends, or -1 at the deadline.
  int waitForExit(std::chrono::milliseconds deadline) { return program_.wait(deadline); }

 private:
  std::optional<KwinWindow> gameWindow();

  std::unique_ptr<HeadlessKwin> kwin_;
  TemporaryFile output_;
  std::string fakeKeys_;  // the session's user's copy
  ChildProcess program_;
  std::string firstTitle_;
  Box window_{0, 0, 0, 0};
};

}  // namespace deskdig::testing
