// The goal square: its blink, its exact shape, the reach of a pickup, the score
// and the status line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "headless_game.h"

namespace deskdig::testing {
namespace {

// A figure standing on a ground band; the goal's usual place is over a dark
// patch of terrain well away from it.
constexpr int kW = 160, kH = 100, kGroundTop = 80;
constexpr int kPX = 100, kPY = kGroundTop - 12;
constexpr Pixel kDark = 0x00101010u;
constexpr int kGX = 20, kGY = 30;

void PaintDesktop(HeadlessGame& g) {
  g.paint(0, kGroundTop, kW, kH - kGroundTop, kGround);
  g.paint(10, 20, 40, 40, kDark);
}

void PutFigureAndGoal(int goalX, int goalY) {
  game.playerX = kPX;
  game.playerY = kPY;
  game.goalX = goalX;
  game.goalY = goalY;
}

bool Within(int a, int b) { return std::abs(a - b) < 12; }

// What the screen shows while the goal at (kGX, kGY) blinks and the figure
// stands at (kPX, kPY): the goal painted fifteen ticks, erased on the sixteenth.
class Blink {
 public:
  explicit Blink(const Picture& launch) : painted_(launch), erased_(launch) {
    StampGoal(painted_, kW, kGX, kGY);
    StampFigure(painted_, kW, kPX, kPY, kFigureFrames[0]);
    StampFigure(erased_, kW, kPX, kPY, kFigureFrames[0]);
  }
  const Picture& onTick(int tick) const { return tick % 16 == 0 ? erased_ : painted_; }

 private:
  Picture painted_, erased_;
};

TEST(Goal, IsPaintedFifteenTicksAndErasedOnTheSixteenthShowingTheDarkCorners) {
  HeadlessGame g(kW, kH);
  PaintDesktop(g);
  const Picture launch = g.screen().pixels();
  g.start();
  PutFigureAndGoal(kGX, kGY);
  const Blink blink(launch);

  for (int tick = 1; tick <= 48; ++tick) {
    g.tick();
    ASSERT_TRUE(SamePicture(g.screen().pixels(), blink.onTick(tick), kW)) << "tick " << tick;
  }
  for (auto [x, y] : {std::pair{kGX, kGY}, std::pair{kGX + 11, kGY}, std::pair{kGX, kGY + 11},
                      std::pair{kGX + 11, kGY + 11}}) {
    EXPECT_EQ(g.screen().at(x, y), kDark) << "corner " << x << "," << y;
  }
}

TEST(Goal, TheBlinkRunsOnAcrossLivesAndGames) {
  HeadlessGame g(kW, kH);
  PaintDesktop(g);
  const Picture launch = g.screen().pixels();
  TForm1& form = g.start();
  PutFigureAndGoal(kGX, kGY);
  const Blink blink(launch);

  for (int tick = 1; tick <= 40; ++tick) {
    if (tick == 6) form.sucide1Click(nullptr);
    if (tick == 21) form.reset1Click(nullptr);
    if (tick == 6 || tick == 21) PutFigureAndGoal(kGX, kGY);
    g.tick();
    ASSERT_TRUE(SamePicture(g.screen().pixels(), blink.onTick(tick), kW)) << "tick " << tick;
  }
}

TEST(Goal, IsReachedWhenBothCornersLieLessThanTwelveApartEachWay) {
  struct Case {
    int dx, dy;
    bool collects;
  };
  const Case cases[] = {
      {0, 0, true},    {11, 0, true},    {-11, 0, true},  {12, 0, false},  {-12, 0, false},
      {0, 11, true},   {0, -11, true},   {0, 12, false},  {0, -12, false}, {11, 11, true},
      {-11, -11, true}, {11, -12, false}, {-12, 11, false},
      // Right of the figure's last column without touching it.
      {6, 0, true},    {7, 0, true},     {8, 0, true},    {9, 0, true},    {10, 0, true},
  };
  for (Case c : cases) {
    HeadlessGame g(kW, kH);
    PaintDesktop(g);
    g.start();
    PutFigureAndGoal(kPX + c.dx, kPY + c.dy);
    std::srand(21);
    const int newX = std::rand() % (kW - 12), newY = std::rand() % (kH - 12);
    std::srand(21);
    g.tick();
    const std::string what = std::to_string(c.dx) + "," + std::to_string(c.dy);
    EXPECT_EQ(game.score, c.collects ? 1 : 0) << what;
    EXPECT_EQ(g.caption(), c.collects ? "SC=1 R=5" : "SC=0 R=5") << what;
    EXPECT_EQ(game.goalX, c.collects ? newX : kPX + c.dx) << what;
    EXPECT_EQ(game.goalY, c.collects ? newY : kPY + c.dy) << what;
  }
}

TEST(Goal, APickupErasesTheOldSquareAtOnceAndPaintsTheNewOneOnTheNextTick) {
  // Picked up on a tick that paints, and on one that erases: it scores either way.
  for (int pickupTick : {3, 16}) {
    HeadlessGame g(kW, kH);
    PaintDesktop(g);
    const Picture launch = g.screen().pixels();
    g.start();
    PutFigureAndGoal(kPX + 12, kPY);  // one step out of reach
    g.tick(pickupTick - 1);
    ASSERT_EQ(game.score, 0);
    ASSERT_EQ(g.screen().at(kPX + 13, kPY), kWhite) << "the goal is showing";

    // A seed whose new place is out of the figure's reach, so the next tick
    // only paints it.
    unsigned seed = 1;
    int newX = 0, newY = 0;
    for (;; ++seed) {
      std::srand(seed);
      newX = std::rand() % (kW - 12);
      newY = std::rand() % (kH - 12);
      if (!Within(newX, kPX + 2) || !Within(newY, kPY)) break;
    }
    std::srand(seed);
    g.hold(VK_RIGHT);
    g.tick();  // steps into reach
    g.hold(VK_RIGHT, false);
    EXPECT_EQ(game.score, 1) << pickupTick;
    EXPECT_EQ(g.caption(), "SC=1 R=5") << pickupTick;
    ASSERT_EQ(game.goalX, newX);
    ASSERT_EQ(game.goalY, newY);
    Picture expected = launch;
    StampFigure(expected, kW, kPX + 2, kPY, kFigureFrames[1]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "no goal anywhere on pickup tick " << pickupTick;

    g.tick();
    StampGoal(expected, kW, newX, newY);
    StampFigure(expected, kW, kPX + 2, kPY, kFigureFrames[1]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "the new goal, the tick after " << pickupTick;
  }
}

TEST(Goal, EveryPickupRaisesTheScoreInTheStatusLine) {
  HeadlessGame g(kW, kH);
  PaintDesktop(g);
  g.start();
  PutFigureAndGoal(kGX, kGY);
  for (int pickup = 1; pickup <= 10; ++pickup) {
    game.goalX = game.playerX;
    game.goalY = game.playerY;
    g.tick();
    EXPECT_EQ(game.score, pickup);
  }
  EXPECT_EQ(g.caption(), "SC=10 R=5");
  EXPECT_EQ(g.endMarker(), "");
}

TEST(Goal, CanStillBeCollectedAfterTheLastLife) {
  HeadlessGame g(kW, kH);
  PaintDesktop(g);
  TForm1& form = g.start();
  for (int i = 0; i < 6; ++i) form.sucide1Click(nullptr);
  ASSERT_EQ(g.caption(), "SC=0 R=0");
  ASSERT_EQ(g.endMarker(), "ende");
  game.goalX = game.playerX;
  game.goalY = game.playerY;
  g.tick();
  EXPECT_EQ(g.caption(), "SC=1 R=0");
  EXPECT_EQ(g.endMarker(), "ende");
}

}  // namespace
}  // namespace deskdig::testing
