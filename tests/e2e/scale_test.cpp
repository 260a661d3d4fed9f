// The real program on a desktop scaled to 200% (Xft.dpi 192, as a laptop's
// screen settings leave it): the game plays in 2x2 blocks, lands, walks and digs
// exactly in them, and the desktop is as sharp as before where the figure passed.
// A scale of 1 asked for is today's game; a wrong one, or a monitor that does
// not exist, is refused before anything is drawn.
// gtest before Xlib, whose macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
// clang-format on

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop_painter.h"
#include "figure.h"
#include "game_session.h"
#include "program.h"
#include "x_client.h"
#include "xvfb_server.h"

namespace deskdig::testing {
namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kFloorRow = 500;
constexpr Box kPanel{0, 0, kWidth, 40};
constexpr Box kWall{900, 400, 100, 100};  // a window standing on the floor
// Where the figure falls and walks: sky with thin stripes, detail only the
// full-resolution picture has. They lie in columns that are neither even nor
// multiples of three, so at scales 2 and 3 the game sees only sky there.
constexpr Box kStriped{560, 40, 340, kFloorRow - 40};
constexpr Pixel kStripe = 0x00FF8040u;

// An Xvfb painted as a desktop, its resources saying Xft.dpi when given.
class ScaledDesktop {
 public:
  explicit ScaledDesktop(std::optional<int> dpi) : server_({.width = kWidth, .height = kHeight}), painter_(server_.display()) {
    std::vector<std::pair<Box, Pixel>> boxes{{kPanel, kShadow}, {{0, kFloorRow, kWidth, kHeight - kFloorRow}, kGround}};
    for (int x = kStriped.x; x < kStriped.x + kStriped.w; ++x) {
      if (x % 6 == 1 || x % 6 == 5) boxes.push_back({{x, kStriped.y, 1, kStriped.h}, kStripe});
    }
    painter_.setWallpaper(kSky, boxes);
    painter_.mapWindow(kWall, kWindow, {0, 0, 0, 0}, kWindow);
    if (dpi) {
      const std::string resources = "Xft.dpi:\t" + std::to_string(*dpi) + "\n";
      Display* d = painter_.display();
      XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
      XSync(d, False);
    }
    x_.emplace(server_.display());
    desktop_ = x_->read({0, 0, kWidth, kHeight});
  }

  XvfbServer& server() { return server_; }
  XClient& x() { return *x_; }
  Pixel desktopPixel(int x, int y) const { return desktop_.at(x, y); }

  // Waits until the figure, in blocks of `scale`, stands still at one place on
  // the row `row` and says where. At scale 1 the fall from the panel to the
  // floor alone takes 224 ticks, seven seconds, longer on a busy machine.
  std::optional<Point> waitForStanding(int row, int scale) {
    return WaitUntilStill(20s, [&]() -> std::optional<Point> {
      const std::vector<Point> found = FindFigures(x_->read({0, row, kWidth, kFigureHeight * scale}), std::nullopt, scale);
      if (found.size() != 1) return std::nullopt;
      return found.front();
    });
  }

  // Waits until `box` shows the desktop as it was before the program started.
  ::testing::AssertionResult waitForDesktop(const Box& box) {
    Point wrong{-1, -1};
    if (WaitFor(4s, [&] {
          const ScreenArea area = x_->read(box);
          for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
              if (area.at(x, y) != desktopPixel(x, y)) {
                wrong = {x, y};
                return false;
              }
            }
          }
          return true;
        })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << wrong.x << ", " << wrong.y << ") is not the desktop's";
  }

 private:
  XvfbServer server_;
  DesktopPainter painter_;
  std::optional<XClient> x_;
  ScreenArea desktop_;
};

// Waits for the game's window and its keyboard focus.
::testing::AssertionResult WaitForGameWindow(ScaledDesktop& desktop, Program& program) {
  std::optional<Window> window;
  WaitFor(10s, [&] {
    window = desktop.x().findWindow([](const std::string& t) { return ParseStatus(t).has_value(); });
    return window.has_value() || !program.running();
  });
  if (!window) return ::testing::AssertionFailure() << "no game window; error output: " << program.errorOutput();
  if (!WaitFor(5s, [&] { return desktop.x().hasFocus(*window); })) {
    return ::testing::AssertionFailure() << "the game window never had the keyboard focus";
  }
  return ::testing::AssertionSuccess();
}

TEST(Scale, AtTwoHundredPercentTheGamePlaysInTwoByTwoBlocks) {
  ScaledDesktop desktop(192);
  Program program(&desktop.server(), {});
  ASSERT_TRUE(WaitForGameWindow(desktop, program));

  // The screen is 640x400 game pixels: the figure starts in the centre column
  // and stands on the floor, 24 rows tall.
  const std::optional<Point> landed = desktop.waitForStanding(kFloorRow - 24, 2);
  ASSERT_TRUE(landed) << "no 12x24 figure stood on the floor; error output: " << program.errorOutput();
  EXPECT_EQ(*landed, (Point{640, kFloorRow - 24}));

  // Right, held: two game pixels a tick, four on the screen, up to the wall,
  // whose left edge the figure's right probe meets.
  {
    HeldKey right(desktop.x(), XK_Right);
    EXPECT_TRUE(WaitFor(8s, [&] {
      const std::vector<Point> found = FindFigures(desktop.x().read({kWall.x - 40, kFloorRow - 24, 40, 24}), std::nullopt, 2);
      return found.size() == 1 && found.front().x == kWall.x - 12;
    })) << "the figure did not walk up to the wall";
  }
  const std::optional<Point> atWall = desktop.waitForStanding(kFloorRow - 24, 2);
  ASSERT_TRUE(atWall);
  EXPECT_EQ(*atWall, (Point{kWall.x - 12, kFloorRow - 24}));
  // Where it fell and walked, the striped sky is back at full resolution.
  EXPECT_TRUE(desktop.waitForDesktop({kStriped.x, kStriped.y, kWall.x - 40 - kStriped.x, kStriped.h}));

  // Z: a 16x16 hole below-left of the feet, the rounded 8x8 hole in 2x2 blocks.
  {
    HeldKey dig(desktop.x(), XK_z);
    const Box hole{atWall->x - 12, kFloorRow, 16, 16};
    EXPECT_TRUE(WaitFor(4s, [&] {
      const ScreenArea area = desktop.x().read({hole.x - 2, hole.y, hole.w + 4, hole.h + 2});
      for (int y = hole.y; y < hole.y + hole.h + 2; ++y) {
        for (int x = hole.x - 2; x < hole.x + hole.w + 2; ++x) {
          const bool inside = hole.contains(x, y);
          const bool corner = inside && (x - hole.x < 2 || x - hole.x >= 14) && (y - hole.y < 2 || y - hole.y >= 14);
          const Pixel p = area.at(x, y);
          // A corner stays floor, or is open where a debris erase restored it.
          const bool right = !inside ? p == kGround : corner ? p == kGround || p == kSky : p == kSky;
          if (!right) return false;
        }
      }
      return true;
    })) << "no exact 16x16 hole below-left of the figure";
  }

  desktop.x().tap(XK_Escape);
  EXPECT_TRUE(program.waitForExitWith(0, 8s));
  EXPECT_TRUE(desktop.waitForDesktop({0, 0, kWidth, kHeight})) << "the game left pixels on the screen";
}

TEST(Scale, AScaleOfOneAskedForIsTodaysGame) {
  for (const auto& launch : {Program::Launch{.environment = {{"DESKDIG_SCALE", "1"}}},
                             Program::Launch{.arguments = {"--scale", "1"}}}) {
    ScaledDesktop desktop(192);
    Program program(&desktop.server(), launch);
    ASSERT_TRUE(WaitForGameWindow(desktop, program));
    const std::optional<Point> landed = desktop.waitForStanding(kFloorRow - 12, 1);
    ASSERT_TRUE(landed) << "no 6x12 figure stood on the floor";
    EXPECT_EQ(*landed, (Point{640, kFloorRow - 12}));
    desktop.x().tap(XK_Escape);
    EXPECT_TRUE(program.waitForExitWith(0, 8s));
  }
}

TEST(Scale, AScaleAskedForOverridesTheDesktops) {
  ScaledDesktop desktop(std::nullopt);
  Program program(&desktop.server(), {.arguments = {"--scale=3"}});
  ASSERT_TRUE(WaitForGameWindow(desktop, program));
  // 426x266 game pixels: the centre column is 213, on the screen 639. The
  // floor's first game row is 167 (screen row 501); falling two rows a tick,
  // the figure's feet end on that odd row, as on any odd floor, so its top is
  // game row 156, screen row 468.
  const std::optional<Point> landed = desktop.waitForStanding(468, 3);
  ASSERT_TRUE(landed) << "no 18x36 figure stood on the floor";
  EXPECT_EQ(landed->x, 639);
  desktop.x().tap(XK_Escape);
  EXPECT_TRUE(program.waitForExitWith(0, 8s));
}

TEST(Scale, AWrongScaleOrMonitorIsRefusedInOneLineWithNothingDrawn) {
  const struct {
    Program::Launch launch;
    int status;
    const char* line;
  } cases[] = {
      {{.arguments = {"--scale", "0"}}, 2, "deskdig: --scale is '0'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{.arguments = {"--scale", "99"}}, 2, "deskdig: --scale is '99'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{.arguments = {"--scale=x"}}, 2, "deskdig: --scale is 'x'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{.environment = {{"DESKDIG_SCALE", "0"}}}, 1, "deskdig: DESKDIG_SCALE is '0'; it must be a whole number from 1 to 8"},
  };
  ScaledDesktop desktop(192);
  for (const auto& c : cases) {
    Program program(&desktop.server(), c.launch);
    EXPECT_TRUE(program.waitForExitWith(c.status, 5s)) << c.line;
    EXPECT_EQ(OwnLines(program.errorOutput()), std::vector<std::string>{c.line});
  }
  {
    // The display works, so the line is shown in a box too, as for any screen
    // the game cannot play on; closing it ends the program.
    Program program(&desktop.server(), {.arguments = {"--output", "HDMI-9"}});
    std::optional<Window> box;
    ASSERT_TRUE(WaitFor(10s, [&] {
      box = desktop.x().findWindow([](const std::string& title) { return title == "deskdig"; });
      return box.has_value() || !program.running();
    }) && box) << "no box; error output: " << program.errorOutput();
    const std::vector<std::string> lines = OwnLines(program.errorOutput());
    ASSERT_EQ(lines.size(), 1u) << program.errorOutput();
    EXPECT_NE(lines.front().find("there is no monitor named 'HDMI-9'"), std::string::npos) << lines.front();
    desktop.x().focus(*box);
    ASSERT_TRUE(WaitFor(3s, [&] { return desktop.x().hasFocus(*box); }));
    desktop.x().tap(XK_Return);
    EXPECT_TRUE(program.waitForExitWith(1, 10s));
  }
  EXPECT_FALSE(desktop.x().findWindow([](const std::string& t) { return ParseStatus(t).has_value(); }));
  EXPECT_TRUE(desktop.waitForDesktop({0, 0, kWidth, kHeight}));
}

}  // namespace
}  // namespace deskdig::testing
