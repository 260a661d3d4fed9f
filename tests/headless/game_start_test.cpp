// Starting a game and a life, the status line, the end marker, reset and suicide.
#include <gtest/gtest.h>

#include "game/app/game_start.h"
#include "headless_game.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {
namespace {

// The new figure stands at half the width and at the top row, and the background colour is taken
// from column 0 at half the height.
TEST(GameStart, NewGameOn1024x768) {
  HeadlessGame g(1024, 768, kGround);
  // Only pixel (0, 384), half of 768, is painted sky, so kSky as the background proves that this
  // exact pixel was sampled rather than any other of the ground-coloured screen.
  g.paint(0, 384, 1, 1, kSky);
  g.start();
  EXPECT_EQ(g.caption(), "SC=0 R=5");
  EXPECT_EQ(g.endMarker(), "");
  EXPECT_EQ(game.playerX, 512);
  EXPECT_EQ(game.playerY, 0);
  EXPECT_EQ(game.jumpTicks, 0);
  EXPECT_EQ(game.backgroundColor, kSky);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.lives, 5);
}

TEST(GameStart, OddSizesTruncate) {
  struct Case {
    int width, height, playerX, sampleRow;
  };
  // Halves are truncated: 1365 / 2 gives 682, 1025 / 2 gives 512 and 13 / 2 gives 6, and each
  // sample row is the truncated half of its height.
  for (Case c : {Case{1365, 1025, 682, 512}, Case{13, 13, 6, 6}, Case{601, 601, 300, 300}}) {
    HeadlessGame g(c.width, c.height, kGround);
    g.paint(0, c.sampleRow, 1, 1, kSky);
    g.start();
    EXPECT_EQ(game.playerX, c.playerX) << c.width;
    EXPECT_EQ(game.backgroundColor, kSky) << c.height;
  }
}

// A goal is 13 wide here, so its corner ranges over 0 to w - 13; on a 13x13 screen both
// coordinates can only be 0, and 2000 draws give every value in range a chance to show.
TEST(GameStart, GoalCornerLiesWithinTheScreenLessTheSquare) {
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{13, 13}, std::pair{14, 200}}) {
    HeadlessGame g(w, h);
    g.start();
    for (int i = 0; i < 2000; ++i) {
      PlaceGoal();
      ASSERT_GE(game.goalX, 0);
      ASSERT_LE(game.goalX, w - 13);
      ASSERT_GE(game.goalY, 0);
      ASSERT_LE(game.goalY, h - 13);
    }
  }
}

// A side of 12 on either axis is refused, so 13x13 is the smallest screen that starts.
TEST(GameStart, ScreensOfTwelvePixelsOrLessAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    int width, height;
    const char* message;
  };
  for (Case c : {Case{12, 600, "The screen is 12x600 pixels; deskdig needs at least 13x13."},
                 Case{800, 12, "The screen is 800x12 pixels; deskdig needs at least 13x13."},
                 Case{1, 1, "The screen is 1x1 pixels; deskdig needs at least 13x13."}}) {
    HeadlessGame g(c.width, c.height, kGround);
    const auto before = g.screen().pixels();
    try {
      g.start();
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The refusal comes before any drawing, so the desktop pixels match the copy taken before
    // start.
    EXPECT_EQ(g.screen().pixels(), before);
  }
}

// Lives count down from 5 one per suicide, and each new life puts the figure back at 100, half of
// 200, and row 0.
TEST(Lives, SuicidesCountDownThenTheEndMarker) {
  HeadlessGame g(200, 100);
  TForm1& form = g.start();
  for (int left : {4, 3, 2, 1, 0}) {
    game.playerX = 7;
    game.playerY = 40;
    form.sucide1Click(nullptr);
    EXPECT_EQ(g.caption(), "SC=0 R=" + std::to_string(left));
    EXPECT_EQ(g.endMarker(), "");
    EXPECT_EQ(game.playerX, 100) << "a new life starts at the top centre";
    EXPECT_EQ(game.playerY, 0);
  }
  // With no lives left, this suicide only sets the end marker and leaves the figure where it was.
  game.playerX = 7;
  form.sucide1Click(nullptr);
  EXPECT_EQ(g.caption(), "SC=0 R=0");
  EXPECT_EQ(g.endMarker(), "ende");
  EXPECT_EQ(game.playerX, 7) << "no new life without lives";

  // Once the marker is up, another suicide changes nothing: lives stay at 0 and the goal is not
  // moved.
  const int goalX = game.goalX, goalY = game.goalY;
  form.sucide1Click(nullptr);
  EXPECT_EQ(g.endMarker(), "ende");
  EXPECT_EQ(g.caption(), "SC=0 R=0");
  EXPECT_EQ(game.lives, 0);
  EXPECT_EQ(game.goalX, goalX);
  EXPECT_EQ(game.goalY, goalY);
}

// Six suicides use up the five lives and raise the marker; reset brings back 5 lives, an empty
// marker and a figure at the start.
TEST(Lives, ResetStartsANewGame) {
  HeadlessGame g(200, 100);
  TForm1& form = g.start();
  for (int i = 0; i < 6; ++i) form.sucide1Click(nullptr);
  ASSERT_EQ(g.endMarker(), "ende");
  form.reset1Click(nullptr);
  EXPECT_EQ(g.caption(), "SC=0 R=5");
  EXPECT_EQ(g.endMarker(), "");
  EXPECT_EQ(game.playerX, 100);
  EXPECT_EQ(game.playerY, 0);

  // A suicide keeps the score in the status line, and a reset clears it even with lives left.
  game.score = 9;
  form.sucide1Click(nullptr);
  EXPECT_EQ(g.caption(), "SC=9 R=4");
  form.reset1Click(nullptr);
  EXPECT_EQ(g.caption(), "SC=0 R=5") << "the score goes even with lives left";
}

// The score is printed with as many digits as it has, with no padding or cap, as 10 and 12345
// show.
TEST(Lives, StatusLineTakesTheDigitsItNeeds) {
  HeadlessGame g(200, 100);
  TForm1& form = g.start();
  game.score = 10;
  UpdateCaption(form);
  EXPECT_EQ(g.caption(), "SC=10 R=5");
  game.score = 12345;
  game.lives = 3;
  UpdateCaption(form);
  EXPECT_EQ(g.caption(), "SC=12345 R=3");
}

// Every mix of command and remaining lives, including the end marker case, is covered, and each
// must restore the goal's 12x12 box to the launch pixels.
TEST(Lives, BothCommandsEraseTheGoalAtOnce) {
  for (bool reset : {true, false}) {
    for (int livesLeft : {5, 0}) {
      HeadlessGame g(200, 100);
      g.paint(0, 70, 200, 30, kGround);
      const auto launch = g.screen().pixels();
      TForm1& form = g.start();
      game.lives = livesLeft;
      game.goalX = 60;
      game.goalY = 64;  // straddles the ground's edge
      g.paint(60, 64, 12, 12, kWhite);
      reset ? form.reset1Click(nullptr) : form.sucide1Click(nullptr);
      // The box is the 12x12 area painted white above, so half of it lies on sky and half on
      // ground; both halves must come back as they were at launch.
      const Box goal{60, 64, 12, 12};
      ASSERT_TRUE(SamePicture(PartOf(g.screen().pixels(), 200, goal), PartOf(launch, 200, goal), goal.w))
          << reset << livesLeft;
    }
  }
}

// A new life zeroes a piece's life but keeps its place and leaves its pixels on the screen.
TEST(Lives, AStartOfLifeFreesDebrisWithoutErasingIt) {
  HeadlessGame g(200, 100);
  TForm1& form = g.start();
  ParkGoal();  // a goal placed over the square would be erased by the command, and rightly
  game.debrisLife[3] = 4;
  game.debrisX[3] = 20;
  game.debrisY[3] = 20;
  g.paint(20, 20, 3, 3, kWhite);
  form.sucide1Click(nullptr);
  EXPECT_EQ(game.debrisLife[3], 0);
  EXPECT_EQ(game.debrisX[3], 20) << "only the life is cleared";
  EXPECT_EQ(g.screen().at(21, 21), kWhite) << "nothing is erased";
}

// A hole carved at (40, 70) is 8x8, so (47, 77) is its far corner; both a new life and a new game
// must keep it open in the world and show sky inside it.
TEST(Lives, HolesSurviveANewLifeAndANewGame) {
  HeadlessGame g(200, 100);
  g.paint(0, 60, 200, 40, kGround);
  TForm1& form = g.start();
  CarveHole(form, 40, 70);
  form.sucide1Click(nullptr);
  form.reset1Click(nullptr);
  EXPECT_TRUE(IsOpen(form, 40, 70));
  EXPECT_TRUE(IsOpen(form, 47, 77));
  EXPECT_EQ(g.screen().at(43, 73), kSky);
}

}  // namespace
}  // namespace deskdig::testing
