// The real program on one X screen shown on two monitors side by side, the
// second shorter than the first: it plays on the primary one, and nothing of
// the game shows on the other or where no monitor shows the screen.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (Bool, None...) would break its headers.
#include <X11/keysym.h>

#include <memory>
#include <optional>
#include <string>

#include "game_session.h"
#include "monitors.h"

namespace deskdig::testing {
namespace {

// The root spans both monitors side by side, 1000 + 600 wide, and is as tall as the taller one.
constexpr int kRootWidth = 1600;
constexpr int kRootHeight = 600;
constexpr Box kLeftMonitor{0, 0, 1000, 600};
// This monitor is 200 rows shorter, so x 1000 to 1599 at rows 400 to 599 is shown by no monitor.
// That part must still stay sky.
constexpr Box kRightMonitor{1000, 0, 600, 400};
// Each monitor's floor: a window along its bottom.
constexpr Box kLeftFloor{0, 540, 1000, 60};
// This floor fills the bottom 60 rows of the right monitor, rows 340 to 399.
constexpr Box kRightFloor{1000, 340, 600, 60};

struct MonitorCase {
  const char* name;
  // Exactly one monitor is marked primary: this flag gives it to the right one, otherwise to the
  // left.
  bool rightIsPrimary;
};

class TwoMonitors : public ::testing::TestWithParam<MonitorCase> {
 protected:
  TwoMonitors() {
    const bool right = GetParam().rightIsPrimary;
    // The monitors are set before the test body launches the program, so the program sees them at
    // start-up.
    SetMonitors(painter->display(), {{"LEFT", kLeftMonitor, !right}, {"RIGHT", kRightMonitor, right}});
    painter->setWallpaper(kSky, {});
    painter->mapWindow(kLeftFloor, kGround, {0, 0, 0, 0}, kGround);
    painter->mapWindow(kRightFloor, kGround, {0, 0, 0, 0}, kGround);
  }
  void SetUp() override {
    // This runs after the constructor, so even a skipped case has started the server and painted
    // it.
    if (!TestsThisBuild()) GTEST_SKIP() << "the choice of monitor is the X11 program's; DESKDIG_E2E_COMMAND runs another";
  }
  ~TwoMonitors() override {
    // The program goes before the client and painter. server, the first member, is destroyed last
    // of all.
    program.reset();
    x.reset();
    painter.reset();
  }

  const Box& playedOn() const { return GetParam().rightIsPrimary ? kRightMonitor : kLeftMonitor; }
  // The monitor is told by its x alone: only the right monitor starts at 1000.
  const Box& floorOf(const Box& monitor) const { return monitor.x == kRightMonitor.x ? kRightFloor : kLeftFloor; }

  static Pixel Painted(int px, int py) {
    // This mirrors the painted desktop: the two floors are ground and everything else, including
    // the unshown strip, is sky.
    return kLeftFloor.contains(px, py) || kRightFloor.contains(px, py) ? kGround : kSky;
  }

  // Whether the screen outside `monitor`, but for the game's window, shows
  // the desktop as painted.
  ::testing::AssertionResult restUntouched(const Box& monitor, const Box& window) {
    const ScreenArea screen = x->read({0, 0, kRootWidth, kRootHeight});
    for (int py = 0; py < kRootHeight; ++py) {
      for (int px = 0; px < kRootWidth; ++px) {
        // Pixels inside the monitor or the game's window are not judged.
        if (monitor.contains(px, py) || window.contains(px, py)) continue;
        if (screen.at(px, py) != Painted(px, py)) {
          // This stops at the first mismatch and reports only that pixel.
          return ::testing::AssertionFailure() << "(" << px << ", " << py << ") shows " << HexColour(screen.at(px, py));
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // This is declared first, so the server exists before painter and x open its display.
  XvfbServer server{{.width = kRootWidth, .height = kRootHeight}};
  std::unique_ptr<DesktopPainter> painter = std::make_unique<DesktopPainter>(server.display());
  std::unique_ptr<XClient> x = std::make_unique<XClient>(server.display());
  std::unique_ptr<Program> program;
};

TEST_P(TwoMonitors, TheFigureFallsFromThePrimarysTopCentreOntoItsFloor) {
  const Box monitor = playedOn();
  const Box floor = floorOf(monitor);
  // The column is the primary's centre: 500 for the left monitor, 1300 for the right.
  const int column = monitor.x + monitor.w / 2;
  // The rest row is 528 on the left floor and 328 on the right.
  const int restRow = floor.y - kFigureHeight;
  program = std::make_unique<Program>(&server, Program::Launch{});
  std::optional<Window> window;
  ASSERT_TRUE(WaitFor(10s, [&] {
    window = x->findWindow([](const std::string& t) { return ParseStatus(t).has_value(); });
    return window.has_value() || !program->running();
  }) && window) << "no game window; the program's error output: " << program->errorOutput();
  ASSERT_TRUE(WaitFor(5s, [&] { return x->hasFocus(*window); })) << "the window did not get the keyboard focus";

  std::optional<Point> falling;
  WaitFor(8s, [&] {
    // The strip covers rows 100 to restRow - 1, so a match has its top at most restRow - 12: a
    // figure still in the air, on sky.
    const std::vector<Point> found = FindFigures(x->read({column, 100, kFigureWidth, restRow - 100}), kSky);
    if (!found.empty()) falling = found.front();
    return falling.has_value();
  });
  ASSERT_TRUE(falling) << "no figure fell in column " << column;
  EXPECT_EQ(falling->x, column);

  std::optional<Point> standing;
  ASSERT_TRUE(WaitFor(15s, [&] {
    const std::vector<Point> found = FindFigures(x->read({monitor.x, restRow, monitor.w, kFigureHeight}), kSky);
    // Only one figure across the whole monitor's rest row counts as standing.
    standing = found.size() == 1 ? std::optional<Point>(found.front()) : std::nullopt;
    return standing == Point{column, restRow};
  })) << "the figure did not come to stand on the monitor's floor below the top centre";

  EXPECT_TRUE(restUntouched(monitor, x->geometry(*window)))
      << "the game drew off its monitor (the window aside)";

  x->tap(XK_Escape);
  EXPECT_TRUE(program->waitForExitWith(0, 8s));
  // Zero-sized boxes exclude nothing here, so the whole root is compared with the painted desktop.
  EXPECT_TRUE(WaitFor(5s, [&] { return restUntouched({0, 0, 0, 0}, {0, 0, 0, 0}); }))
      << "the game left something on the screen";
}

// Each case is named after its MonitorCase name: "LeftPrimary" or "RightPrimary".
INSTANTIATE_TEST_SUITE_P(Primaries, TwoMonitors,
                         ::testing::Values(MonitorCase{"LeftPrimary", false}, MonitorCase{"RightPrimary", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing
