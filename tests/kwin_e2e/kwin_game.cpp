/*
 * Runs deskdig inside a headless KWin session for end-to-end tests. The constructor starts the
 * compositor with the painted desktop and a window rule, moves the pointer out of the way through
 * fake_keys, and only then launches the program, whose output is collected in a temporary file.
 * waitForWindow records the window's frame and first title, and waitForScene later leaves that
 * frame out of every screen comparison. Keys go through the session user's copy of fake_keys,
 * either waiting for its exit status or running in the background.
 */
#include "kwin_game.h"

#include <stdexcept>

#include "desktop.h"

namespace deskdig::testing {

namespace {

// The game's window, not its overlay: the one with a title.
std::vector<std::string> GameWindowRule() {
  // Only a deskdig window whose title matches "SC=" is caught, so the title-less overlay is left
  // alone; the caught window is placed at kGameWindowX, kGameWindowY with no border.
  return {"[General]",
          "count=1",
          "rules=1",
          "",
          "[1]",
          "Description=deskdig's window in the floor band",
          "wmclass=deskdig",
          "wmclassmatch=1",
          "title=SC=",
          "titlematch=2",
          "position=" + std::to_string(kGameWindowX) + "," + std::to_string(kGameWindowY),
          "positionrule=2",
          "noborder=true",
          "noborderrule=2"};
}

}  // namespace

std::string KwinGame::Missing() { return HeadlessKwin::Missing(); }

// Only KwinCannotRun becomes a reason to skip; any other exception from the constructor, such as a
// failed pointer move, still propagates.
std::string KwinGame::Start(std::optional<KwinGame>& game) {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  try {
    game.emplace();
  } catch (const KwinCannotRun& cannot) {
    return cannot.what();
  }
  return "";
}

KwinGame::KwinGame() : output_("/tmp/deskdig-kwin-e2e-out-XXXXXX") {
  kwin_ = std::make_unique<HeadlessKwin>(KwinOptions{.width = kScreenWidth,
                                                     .height = kScreenHeight,
                                                     .wallpaper = LaunchPicture(),
                                                     .screenReader = DESKDIG_KWIN_SCREEN_READ,
                                                     .windowRules = GameWindowRule()});
  fakeKeys_ = kwin_->shareWithUser(DESKDIG_FAKE_KEYS);
  // KWin puts the pointer at the screen's centre, and the portal's picture
  // shows it: the figure would stand on it. Into the panel's corner with it,
  // where nothing of the game goes.
  const ::testing::AssertionResult moved = keys({"@" + std::to_string(kScreenWidth - 1) + ",0", "200"});
  if (!moved) throw std::runtime_error(moved.message());
  // Started after the pointer move, so the game's first screen read never sees the pointer at the
  // centre.
  program_ = kwin_->start({kwin_->shareWithUser(DESKDIG_E2E_PROGRAM)}, output_.path());
}

KwinGame::~KwinGame() {
  // The program ends before its compositor does.
  program_.stop();
}

std::optional<KwinWindow> KwinGame::gameWindow() {
  for (const KwinWindow& window : kwin_->windows()) {
    if (window.resourceClass == "deskdig" && !window.caption.empty()) return window;
  }
  return std::nullopt;
}

::testing::AssertionResult KwinGame::waitForWindow() {
  std::optional<KwinWindow> shown;
  const bool placed = WaitFor(15s, [&] {
    shown = gameWindow();
    // The wait also stops once the program has exited, so a program that dies early does not cost
    // the full 15 seconds.
    return (shown && shown->frame.x == kGameWindowX && shown->frame.y == kGameWindowY && shown->active) ||
           !program_.running();
  });
  if (!placed || !shown) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (shown) {
      failure << "the window is at (" << shown->frame.x << ", " << shown->frame.y << ")"
              << (shown->active ? "" : ", not active") << "; ";
    }
    return failure << "no game window at its place with the keyboard; the program's output: " << output();
  }
  // Set only on success; otherwise window_ stays the empty box that waitForScene then ignores.
  firstTitle_ = shown->caption;
  window_ = shown->frame;
  return ::testing::AssertionSuccess();
}

std::string KwinGame::title() {
  const auto shown = gameWindow();
  return shown ? shown->caption : "";
}

std::optional<GameStatus> KwinGame::waitForLives(int lives, std::chrono::milliseconds deadline) {
  return WaitForLives([this] { return title(); }, lives, deadline);
}

::testing::AssertionResult KwinGame::keys(const std::vector<std::string>& steps) {
  std::vector<std::string> argv = {fakeKeys_};
  argv.insert(argv.end(), steps.begin(), steps.end());
  // fake_keys' output lands in one file per session, overwritten by each call and read back only
  // for the failure message.
  const std::string said = kwin_->directory() + "/fake_keys.out";
  const int status = kwin_->run(argv, said);
  if (ExitedWith(status, 0)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "fake_keys ended with " << DescribeStatus(status) << ": " << ReadFile(said);
}

ChildProcess KwinGame::keysInBackground(const std::vector<std::string>& steps) {
  std::vector<std::string> argv = {fakeKeys_};
  argv.insert(argv.end(), steps.begin(), steps.end());
  return kwin_->start(argv, "/dev/null");
}

::testing::AssertionResult KwinGame::waitForScene(Scene scene, std::chrono::milliseconds deadline) {
  // The scene is a copy, so adding the window here leaves the caller's scene unchanged.
  scene.ignored.push_back(window_);
  ::testing::AssertionResult shown = ::testing::AssertionFailure() << "the screen was never read";
  // The wait's own result is ignored: shown keeps the last reading, so a timeout reports what the
  // last screen lacked.
  WaitFor(deadline, [&] {
    shown = Shows(screen(), scene);
    return static_cast<bool>(shown);
  });
  return shown;
}

}  // namespace deskdig::testing
