// The program on a desktop scaled to 200% or more, where it plays at the
// desktop's scale s: each game pixel is an s x s block of screen pixels. The
// runner says what scale the desktop gives the program under test in
// DESKDIG_E2E_DESKTOP_SCALE (tests/wine: a Wine prefix at 192 DPI gives 2);
// without it these cases skip.
//
// The desktop is the sessions' own, with a post standing on the floor right
// of the start whose edges lie on odd columns, inside a block: only a game
// that reads the top-left screen pixel of each block stops where it should,
// and only a snapshot and a restore at the screen's full resolution show the
// post's edge where it is.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game_session.h"

namespace deskdig::testing {
namespace {

// Left and right edges on odd columns; on the floor, and tall enough to stop a
// walking figure.
constexpr Box kPost{231, 104, 9, 36};

// Game pixels of the figure's model, as the game's rules have them.
constexpr int kStep = 2;
constexpr int kRightProbeDX = kFigureWidth;

int DesktopScale() {
  const char* text = std::getenv("DESKDIG_E2E_DESKTOP_SCALE");
  return text != nullptr ? std::atoi(text) : 0;
}

class ScaledPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = DesktopScale();
    if (s_ < 2) GTEST_SKIP() << "the desktop is not scaled in this run (DESKDIG_E2E_DESKTOP_SCALE)";
  }

  // The figure's box on the screen with its top-left game pixel at (gx, gy).
  Box figureBox(int gx, int gy) const { return {gx * s_, gy * s_, kFigureWidth * s_, kFigureHeight * s_}; }
  // The rest row, in game pixels: the floor's top is on a block's edge.
  int restRow() const { return kFloorTop / s_ - kFigureHeight; }

  // Whether the screen shows the figure at game pixel (gx, gy), in either
  // frame: every figure pixel a white s x s block, every other screen pixel of
  // its box the desktop as painted.
  bool showsFigure(GameSession& session, const ScreenArea& area, int gx, int gy) const {
    const Box box = figureBox(gx, gy);
    if (!area.box.contains(box.x, box.y) || !area.box.contains(box.x + box.w - 1, box.y + box.h - 1)) return false;
    for (int frame = 0; frame < 2; ++frame) {
      bool shown = true;
      for (int y = box.y; y < box.y + box.h && shown; ++y) {
        for (int x = box.x; x < box.x + box.w && shown; ++x) {
          const Pixel expected =
              FigurePixel(frame, (x - box.x) / s_, (y - box.y) / s_) ? kWhite : session.desktopPixel(x, y);
          shown = area.at(x, y) == expected;
        }
      }
      if (shown) return true;
    }
    return false;
  }

  // The one place on the rest row where the figure stands, in game pixels.
  std::optional<int> standingColumn(GameSession& session) const {
    const ScreenArea row = session.x().read({0, restRow() * s_, kScreenWidth, kFigureHeight * s_});
    std::vector<int> found;
    for (int gx = 0; (gx + kFigureWidth) * s_ <= kScreenWidth; ++gx) {
      if (showsFigure(session, row, gx, restRow())) found.push_back(gx);
    }
    if (found.size() != 1) return std::nullopt;
    return found.front();
  }

  // Waits until the figure stands still on the rest row (the same place for
  // 100 ms, three ticks) and says where.
  std::optional<int> waitForStandingColumn(GameSession& session) const {
    return WaitUntilStill(6s, [&] { return standingColumn(session); });
  }

  // Waits until the 8x8 game hole dug into the floor at game column gx shows
  // as (8s)x(8s) screen pixels once its debris has flown: every block of the
  // rounded hole sky, the corner blocks the floor's colour or, where the world
  // was restored over them, sky (see GameSession::waitForDugHole), and the
  // floor intact around it.
  ::testing::AssertionResult waitForDugHole(GameSession& session, int gx) const {
    const int left = gx * s_;
    const int side = 8 * s_;
    bool goalCrossed = false;
    const auto hole = [&](int x, int y, Pixel p) {
      if (p == kWhite) goalCrossed = true;
      const int bx = (x - left) / s_, by = (y - kFloorTop) / s_;
      const bool inside = x >= left && x < left + side && y >= kFloorTop && y < kFloorTop + side;
      const bool corner = (bx == 0 || bx == 7) && (by == 0 || by == 7);
      if (!inside) return p == session.desktopPixel(x, y);
      if (!corner) return p == kSky;
      return p == kGround || (p == kSky && (by == 0 || goalCrossed));
    };
    return session.waitForPixels({left - s_, kFloorTop, side + 2 * s_, side + s_}, hole);
  }

  // The game's window, at the form's place and size scaled to the display,
  // reaches down over the rest row: it goes to the top-left corner, where the
  // figure crosses it only while falling, as on an unscaled display.
  ::testing::AssertionResult moveWindowToTheTop(GameSession& session) const {
    XMoveWindow(session.x().display(), session.window(), 0, 0);
    XSync(session.x().display(), False);
    Box placed{};
    if (WaitFor(3s, [&] {
          placed = session.x().geometry(session.window());
          return placed.y + placed.h < kClearOfWindowRow;
        })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the game's window stayed at (" << placed.x << ", " << placed.y << "), "
                                         << placed.w << "x" << placed.h;
  }

  int s_ = 0;
};

// Lands on the floor in the centre column, walks right to the post and stops
// where a game pixel's top-left screen pixel meets the post, leaves it with the
// post's odd edge restored pixel for pixel, and digs holes of whole blocks.
TEST_F(ScaledPlay, LandsWalksToAWallAndDigsInWholeBlocks) {
  GameSession session(true, {}, Compositor::NoCompositor, 24, kPost);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_TRUE(moveWindowToTheTop(session));
  const int startColumn = kScreenWidth / s_ / 2;
  EXPECT_EQ(waitForStandingColumn(session), startColumn) << "no " << kFigureWidth * s_ << "x" << kFigureHeight * s_
                                                         << " figure stood on the floor below the top centre";

  // The game's right probe, one game pixel right of the figure's box, is open
  // while its block's top-left screen pixel is sky.
  const int postColumn = (kPost.x + s_ - 1) / s_;  // the first game column whose top-left pixel is the post's
  int wallColumn = startColumn;
  while (wallColumn + kRightProbeDX < postColumn) wallColumn += kStep;
  ASSERT_GT(wallColumn * s_ + kFigureWidth * s_, kPost.x) << "the post must stand inside the figure's last block";
  {
    HeldKey right(session.x(), XK_Right);
    std::optional<int> seen;
    ASSERT_TRUE(WaitFor(5s, [&] {
      if (const std::optional<int> now = standingColumn(session)) seen = now;
      return seen == wallColumn;
    })) << "holding Right did not bring the figure to the post at game column " << wallColumn << "; last seen at "
        << (seen ? std::to_string(*seen) : "none");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(waitForStandingColumn(session), wallColumn) << "the figure did not stop at the post";
  }

  // Left, held: where it stood shows the desktop again, the post's first
  // column in the figure's last block too.
  std::optional<int> away;
  {
    HeldKey left(session.x(), XK_Left);
    ASSERT_TRUE(WaitFor(5s, [&] {
      const std::optional<int> now = standingColumn(session);
      return now && *now <= wallColumn - 12;
    })) << "holding Left did not walk the figure away from the post";
  }
  away = waitForStandingColumn(session);
  ASSERT_TRUE(away);
  EXPECT_TRUE(session.waitForDesktop(figureBox(wallColumn, restRow()))) << "the place at the post was not restored";

  // Z digs below-left, X below-right: rounded 8x8 game holes in the floor.
  for (const auto& [key, holeColumn] :
       {std::pair<unsigned long, int>{XK_z, *away - 6}, std::pair<unsigned long, int>{XK_x, *away + 6}}) {
    SCOPED_TRACE(key == XK_z ? "Z" : "X");
    HeldKey dig(session.x(), key);
    EXPECT_TRUE(waitForDugHole(session, holeColumn));
  }
  EXPECT_EQ(waitForStandingColumn(session), away) << "digging moved the figure";

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen()) << "the holes, the figure or the goal stayed on the screen";
}

// DESKDIG_SCALE=1 plays in screen pixels on the scaled desktop: the figure is
// its own 6x12 and lands where an unscaled one does.
TEST_F(ScaledPlay, ScaleOneFromTheVariableKeepsTheFigureAtItsOwnSize) {
  GameSession session(true, {.environment = {{"DESKDIG_SCALE", "1"}}});
  ASSERT_TRUE(session.waitForWindow());
  EXPECT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
}

struct WrongScale {
  const char* name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  std::string quoted;  // the wrong value as the line quotes it
  int exitStatus;
};

void PrintTo(const WrongScale& wrong, std::ostream* out) { *out << wrong.name; }

class WrongScales : public ScaledPlay, public ::testing::WithParamInterface<WrongScale> {};

// A wrong scale is told in one line before anything is drawn, and the program
// ends: 2 for a wrong option, 1 for a wrong variable. Where the line also goes
// into an error box, the box is closed with Return.
TEST_P(WrongScales, AreToldInOneLineWithNothingDrawn) {
  const WrongScale& wrong = GetParam();
  GameSession session(true, {.arguments = wrong.arguments, .environment = wrong.environment});
  std::optional<Window> box;
  WaitFor(10s, [&] {
    box = session.x().findWindow([](const std::string& title) { return title == "deskdig"; });
    return box.has_value() || !session.program().running();
  });
  if (box) {
    // Long enough for a game to have started and drawn.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session.x().findWindow([](const std::string& title) { return ParseStatus(title).has_value(); }),
              std::nullopt)
        << "the game's window opened";
    WaitFor(3s, [&] { return session.x().hasFocus(*box); });
    session.x().tap(XK_Return);
  }
  ASSERT_TRUE(session.waitForExit(wrong.exitStatus));
  const std::vector<std::string> lines = OwnLines(session.program().errorOutput());
  ASSERT_EQ(lines.size(), 1u) << session.program().errorOutput();
  EXPECT_NE(lines.front().find(wrong.quoted), std::string::npos) << lines.front();
  // Nothing repaints the desktop after a start refused this early: a figure
  // or a goal drawn would still show.
  EXPECT_TRUE(session.waitForCleanScreen());
}

INSTANTIATE_TEST_SUITE_P(E2E, WrongScales,
                         ::testing::Values(WrongScale{"ScaleZero", {"--scale", "0"}, {}, "'0'", 2},
                                           WrongScale{"ScaleTooLarge", {"--scale", "99"}, {}, "'99'", 2},
                                           WrongScale{"ScaleNotANumber", {"--scale", "x"}, {}, "'x'", 2},
                                           WrongScale{"VariableNotANumber", {}, {{"DESKDIG_SCALE", "x"}}, "'x'", 1}),
                         [](const ::testing::TestParamInfo<WrongScale>& param) { return param.param.name; });

}  // namespace
}  // namespace deskdig::testing
