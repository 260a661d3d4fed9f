// Playing the real program on a painted desktop: the figure falls, stands,
// walks, jumps and digs, pixel for pixel; suicide and reset through their keys.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "game_session.h"
#include "status_line.h"

namespace deskdig::testing {
namespace {

class Play : public ::testing::TestWithParam<bool> {};

TEST_P(Play, FallsStandsWalksJumpsAndDigs) {
  GameSession session(GetParam());
  ASSERT_TRUE(session.waitForWindow());
  EXPECT_TRUE(IsStartOfGame(session.firstTitle())) << session.firstTitle();

  // From the top centre straight down onto the floor.
  const auto falling = session.waitForFigureInAir(kStartColumn, kClearOfWindowRow, kRestRow - 2);
  ASSERT_TRUE(falling) << "the figure was never seen falling in the centre column";
  EXPECT_EQ(falling->x, kStartColumn);
  const auto landed = session.waitForStandingFigure();
  ASSERT_TRUE(landed) << "the figure never stood still on the floor";
  EXPECT_EQ(*landed, (Point{kStartColumn, kRestRow}));

  // Right, held: it walks right along the floor, two pixels a tick, and the
  // place it left shows the desktop again.
  {
    HeldKey right(session.x(), XK_Right);
    ASSERT_TRUE(session.waitForFigureToWalkTo(kStartColumn + 20)) << "holding Right did not walk the figure right";
  }
  const auto walked = session.waitForStandingFigure();
  ASSERT_TRUE(walked);
  EXPECT_GE(walked->x, kStartColumn + 20);
  EXPECT_EQ((walked->x - kStartColumn) % 2, 0);
  EXPECT_TRUE(session.waitForDesktop({kStartColumn, kRestRow, kFigureWidth, kFigureHeight}));

  // Up: a jump of nine rising ticks, two pixels each, then back onto the floor.
  // Up is let go once the figure is in the air, or it would jump again.
  int highest = kRestRow;
  bool landedAgain = false;
  {
    HeldKey up(session.x(), XK_Up);
    WaitFor(4s, [&] {
      const ScreenArea strip = session.x().read({walked->x, kRestRow - 30, kFigureWidth, 30 + kFigureHeight});
      for (const Point& p : FindFigures(strip, std::nullopt)) {
        highest = std::min(highest, p.y);
        if (highest < kRestRow) up.release();
        landedAgain = highest < kRestRow && p.y == kRestRow;
      }
      return landedAgain;
    });
  }
  ASSERT_LT(highest, kRestRow) << "Up did not make the figure jump";
  EXPECT_TRUE(landedAgain) << "the figure did not come down again";
  EXPECT_GE(highest, kRestRow - 18) << "the jump went higher than 18 pixels";
  EXPECT_LE(highest, kRestRow - 10) << "the jump stayed low";
  const auto back = session.waitForStandingFigure();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *walked);

  // Z digs below-left, X below-right: rounded 8x8 holes in the floor window.
  const int x = back->x;
  for (const auto& [key, holeX] : {std::pair<unsigned long, int>{XK_z, x - 6}, std::pair<unsigned long, int>{XK_x, x + 6}}) {
    SCOPED_TRACE(key == XK_z ? "Z" : "X");
    HeldKey dig(session.x(), key);
    EXPECT_TRUE(session.waitForDugHole(holeX));
  }
  EXPECT_EQ(session.waitForStandingFigure(), back) << "digging moved the figure";

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen()) << "the holes, the figure or the goal stayed on the screen";
}

// Under a panel across the top the figure cannot start at the top centre: it
// starts right below the panel, falls onto the floor, and so does a new life.
TEST_P(Play, UnderATopPanelTheFigureStartsBelowItAndLands) {
  GameSession session(GetParam(), {}, Compositor::NoCompositor, 24, kTopPanel);
  ASSERT_TRUE(session.waitForWindow());
  const auto landed = session.waitForStandingFigure();
  ASSERT_TRUE(landed) << "the figure never stood on the floor";
  EXPECT_EQ(*landed, (Point{kStartColumn, kRestRow}));
  EXPECT_TRUE(session.waitForDesktop(kTopPanel)) << "the figure was drawn into the panel";

  session.x().tap(XK_F5);
  ASSERT_TRUE(session.waitForLives(4));
  EXPECT_TRUE(session.waitForNewLifeToLand());

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen());
}

// A window whose top edge lies a few rows down does not bury the figure: a
// jump from the top row walks as it rises and is put back on the top row, so
// with Up and Left held the figure walks out along the top row.
TEST_P(Play, OverAWindowJustBelowTheTopTheFigureStartsAtTheTopAndJumpWalksOut) {
  GameSession session(GetParam(), {}, Compositor::NoCompositor, 24, kWindowBelowTheTop);
  ASSERT_TRUE(session.waitForWindow());
  const auto onTopRow = [&]() -> std::optional<Point> {
    const std::vector<Point> found = FindFigures(session.x().read({0, 0, kScreenWidth, kFigureHeight}), std::nullopt);
    if (found.size() != 1) return std::nullopt;
    return found.front();
  };
  std::optional<Point> start;
  ASSERT_TRUE(WaitFor(3s, [&] { return (start = onTopRow()).has_value(); })) << "no figure on the top row";
  EXPECT_EQ(*start, (Point{kStartColumn, 0}));
  // A moment later it still stands there, and no figure shows anywhere below.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(onTopRow(), start);
  EXPECT_TRUE(FindFigures(session.x().read({0, kFigureHeight, kScreenWidth, kScreenHeight - kFigureHeight}), std::nullopt)
                  .empty());

  {
    HeldKey up(session.x(), XK_Up);
    HeldKey left(session.x(), XK_Left);
    std::optional<Point> walked;
    EXPECT_TRUE(WaitFor(3s, [&] {
      walked = onTopRow();
      return walked && walked->x <= kWindowBelowTheTop.x + 10;
    })) << "holding Up and Left did not walk the figure along the top row";
    if (walked) {
      EXPECT_EQ((kStartColumn - walked->x) % 2, 0);
    }
  }

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen());
}

TEST_P(Play, SuicideAndResetStartAgainAtTheTopCentre) {
  GameSession session(GetParam());
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));

  // F5: a life less, the score kept, the figure back at the top centre while
  // the old one stays drawn where it stood.
  const auto before = ParseStatus(session.title());
  ASSERT_TRUE(before);
  session.x().tap(XK_F5);
  const auto after = session.waitForLives(4);
  ASSERT_TRUE(after) << "F5 did not take a life: " << session.title();
  EXPECT_GE(after->score, before->score);
  ASSERT_TRUE(session.waitForNewLifeToLand());

  // The shortcuts take no modifiers: with Shift, Ctrl or Alt neither F5 nor
  // F1 runs its command.
  int lives = after->lives;
  using Named = std::pair<unsigned long, const char*>;
  for (const auto& [key, keyName] : {Named{XK_F5, "F5"}, Named{XK_F1, "F1"}}) {
    for (const auto& [modifier, modifierName] :
         {Named{XK_Shift_L, "Shift+"}, Named{XK_Control_L, "Ctrl+"}, Named{XK_Alt_L, "Alt+"}}) {
      session.x().tap(key, {modifier});
      ASSERT_TRUE(session.waitUntilKeysHandled({kStartColumn, kRestRow}));
      const auto now = ParseStatus(session.title());
      ASSERT_TRUE(now);
      EXPECT_EQ(now->lives, lives) << modifierName << keyName << " ran the command of " << keyName;
      lives = now->lives;
    }
  }

  // F1: a new game, with the score back at 0.
  session.x().tap(XK_F1);
  const auto reset = session.waitForLives(5);
  ASSERT_TRUE(reset) << session.title();
  EXPECT_EQ(reset->score, 0);
  EXPECT_TRUE(session.waitForNewLifeToLand());

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen());
}

INSTANTIATE_TEST_SUITE_P(E2E, Play, ::testing::Values(false, true), WindowManagerName);

}  // namespace
}  // namespace deskdig::testing
