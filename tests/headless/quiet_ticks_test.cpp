// Sleeping through the ticks that change nothing: a scripted run shows the
// same screen after every tick of the grid whether the shell sleeps or not,
// and a standing figure wakes the program only for the goal's blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/program.h"
#include "game/world/game_state.h"
#include "headless_game.h"
#include "platform/headless/headless_shell.h"

namespace deskdig::testing {
namespace {

constexpr int kWidth = 200, kHeight = 150;
constexpr Pixel kPaint = 0x00123456u;  // another program's drawing

// A desktop of a few windows: a floor along the bottom, a shelf, a wall on the
// floor and a window with its title bar.
void PaintDesktop(HeadlessScreen& screen) {
  screen.paint({0, 130, kWidth, 20}, kGround, false);
  screen.paint({20, 90, 60, 6}, kGround, false);
  screen.paint({150, 100, 6, 30}, kGround, false);
  screen.paint({120, 40, 70, 20}, 0x00C0C0C0u, false);
  screen.paint({120, 40, 70, 4}, 0x00703000u, false);
}

// One step of the script; ticks are grid ticks coming due.
struct Step {
  enum Kind { Ticks, Press, Release, Menu, Paint, Goal } kind;
  int value = 0;  // ticks, a key, 1 reset / 5 suicide
  PixelRect area{};  // painted; the goal's corner
};

std::vector<Step> Script() {
  const auto idle = [](int ticks) { return Step{Step::Ticks, ticks}; };
  const auto press = [](int key) { return Step{Step::Press, key}; };
  const auto release = [](int key) { return Step{Step::Release, key}; };
  const auto paint = [](PixelRect area) { return Step{Step::Paint, 0, area}; };
  std::vector<Step> script = {
      idle(75),  // the fall from the top onto the floor, then standing
      paint({130, 118, 12, 12}), idle(20),  // over the goal, while the game sleeps
      paint({100, 118, 6, 12}), idle(20),   // over the figure
      paint({5, 5, 4, 4}), idle(20),        // where the game never drew
      press(VK_DOWN), idle(30), release(VK_DOWN), idle(20),  // a key the game does not read, held across a sleep
      press(VK_RIGHT), idle(12), release(VK_RIGHT), idle(40),  // walks into the goal
      press(VK_LEFT), press(VK_UP), idle(4), release(VK_UP), idle(8), release(VK_LEFT), idle(40),
      press('Z'), idle(2), release('Z'), idle(30),
      press('Z'), press('X'), idle(1), release('Z'), release('X'), idle(13), paint({90, 100, 30, 30}), idle(30),
      press(VK_RIGHT), idle(40), release(VK_RIGHT), idle(40),  // against the wall, held there
      press(VK_LEFT), press(VK_RIGHT), idle(20), release(VK_RIGHT), idle(10), release(VK_LEFT), idle(30),
      Step{Step::Menu, 1}, Step{Step::Goal, 0, {100, 129}}, idle(80),  // reset while asleep; scores on landing
  };
  for (int life = 0; life < 6; ++life) {  // the last one finds no lives left
    script.push_back(Step{Step::Menu, 5});
    script.push_back(idle(70 + life));
  }
  script.push_back(press(VK_LEFT));
  script.push_back(idle(20));
  script.push_back(release(VK_LEFT));
  script.push_back(idle(50));
  return script;
}

// What the user sees after a tick of the grid, and the game state behind it.
struct AfterTick {
  std::vector<Pixel> screen;
  std::vector<int> state;  // everything but the blink counter
  int blinkCounter;
  bool ran;  // the tick ran; asleep, the counter waits for the wake
};

std::vector<int> StateWithoutBlink() {
  std::vector<int> s = {game.playerX, game.playerY, game.walkFrame, game.jumpTicks, game.goalX,
                        game.goalY,   game.score,   game.lives};
  for (int i = 0; i < kDebrisSlots; ++i) {
    s.insert(s.end(), {game.debrisX[i], game.debrisY[i], game.debrisDX[i], game.debrisDY[i], game.debrisLife[i]});
  }
  return s;
}

struct Recording {
  std::vector<AfterTick> ticks;
  std::vector<std::string> log;
  long slept = 0;
};

Recording Play(HeadlessScreen::Drawing drawing, bool sleep) {
  HeadlessScreen screen(kWidth, kHeight, kSky, drawing);
  PaintDesktop(screen);
  GameOnScreen session(screen);
  Recording run;
  HeadlessShell shell([&](HeadlessShell& loop) {
    if (sleep) loop.SleepThroughQuietTicks([] { return ScreenHasNews(); });
    std::srand(29);  // the same goals and debris in both runs
    game.goalX = 130;
    game.goalY = 118;
    for (const Step& step : Script()) {
      switch (step.kind) {
        case Step::Ticks:
          for (int i = 0; i < step.value; ++i) {
            const long sleptBefore = loop.ticksSlept();
            loop.Tick();
            run.ticks.push_back({screen.pixels(), StateWithoutBlink(), game.blinkCounter,
                                 loop.ticksSlept() == sleptBefore});
          }
          break;
        case Step::Press:
          loop.PressKey(static_cast<WORD>(step.value));
          break;
        case Step::Release:
          loop.ReleaseKey(static_cast<WORD>(step.value));
          break;
        case Step::Menu:
          loop.ChooseMenuItem(step.value == 1 ? *Form1->reset1 : *Form1->sucide1);
          break;
        case Step::Paint:
          screen.paint(step.area, kPaint);
          break;
        case Step::Goal:
          game.goalX = step.area.x;
          game.goalY = step.area.y;
          break;
      }
    }
    loop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunProgram(shell), 0);
  EXPECT_TRUE(shell.errors().empty());
  run.log = shell.log();
  run.slept = shell.ticksSlept();
  return run;
}

class SleepingThroughQuietTicks : public ::testing::TestWithParam<HeadlessScreen::Drawing> {};

TEST_P(SleepingThroughQuietTicks, ShowsTheSameScreenAfterEveryTickAsTickingThrough) {
  const Recording awake = Play(GetParam(), false);
  const Recording asleep = Play(GetParam(), true);
  ASSERT_EQ(awake.ticks.size(), asleep.ticks.size());
  EXPECT_EQ(awake.slept, 0);
  EXPECT_GT(asleep.slept, static_cast<long>(asleep.ticks.size()) / 3) << "the standing stretches were slept through";
  for (std::size_t t = 0; t < awake.ticks.size(); ++t) {
    const AfterTick& a = awake.ticks[t];
    const AfterTick& s = asleep.ticks[t];
    ASSERT_TRUE(a.screen == s.screen) << "the screens differ after tick " << t;
    ASSERT_EQ(a.state, s.state) << "tick " << t;
    if (s.ran) {
      ASSERT_EQ(a.blinkCounter, s.blinkCounter) << "tick " << t;
    }
  }
  EXPECT_EQ(awake.log, asleep.log) << "the same captions, end marker and close";
  EXPECT_NE(std::find(asleep.log.begin(), asleep.log.end(), "MenuItem ende"), asleep.log.end());
}

INSTANTIATE_TEST_SUITE_P(OnTheDesktopAndInAnOverlay, SleepingThroughQuietTicks,
                         ::testing::Values(HeadlessScreen::Drawing::OnTheDesktop,
                                           HeadlessScreen::Drawing::InAnOverlay));

// Standing with nothing held, the program wakes for the goal's erase and its
// repaint: two ticks of every sixteen.
TEST(QuietTicks, AStandingFigureWakesOnlyForTheBlink) {
  HeadlessScreen screen(kWidth, kHeight, kSky);
  PaintDesktop(screen);
  GameOnScreen session(screen);
  long sleptWhileStanding = -1;
  HeadlessShell shell([&](HeadlessShell& loop) {
    loop.SleepThroughQuietTicks([] { return ScreenHasNews(); });
    game.goalX = 10;  // out of reach
    game.goalY = 10;
    for (int i = 0; i < 80; ++i) loop.Tick();  // landed
    const long before = loop.ticksSlept();
    for (int i = 0; i < 16 * 10; ++i) loop.Tick();
    sleptWhileStanding = loop.ticksSlept() - before;
    loop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunProgram(shell), 0);
  EXPECT_EQ(sleptWhileStanding, 14 * 10);
}

// Another program's drawing wakes the sleeping program only where the game
// draws; then the next tick puts the figure back on top.
TEST(QuietTicks, OnlyDrawingOverTheGamesOwnWakesIt) {
  HeadlessScreen screen(kWidth, kHeight, kSky);
  PaintDesktop(screen);
  GameOnScreen session(screen);
  long sleptAfterFar = -1, sleptAfterOver = -1, sleptBefore = -1;
  Pixel figureTop = 0;
  HeadlessShell shell([&](HeadlessShell& loop) {
    loop.SleepThroughQuietTicks([] { return ScreenHasNews(); });
    game.goalX = 10;
    game.goalY = 10;
    for (int i = 0; i < 80; ++i) loop.Tick();
    while (game.blinkCounter != 1) loop.Tick();  // the goal painted again: asleep for 14 ticks
    sleptBefore = loop.ticksSlept();
    screen.paint({150, 20, 8, 8}, kPaint);  // far from the figure and the goal
    loop.Tick();
    sleptAfterFar = loop.ticksSlept();
    screen.paint({game.playerX, game.playerY, 6, 12}, kPaint);
    loop.Tick();
    sleptAfterOver = loop.ticksSlept();
    figureTop = screen.at(game.playerX + 2, game.playerY);
    loop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunProgram(shell), 0);
  EXPECT_EQ(sleptAfterFar, sleptBefore + 1) << "slept on";
  EXPECT_EQ(sleptAfterOver, sleptAfterFar) << "woke for the tick";
  EXPECT_EQ(figureTop, kWhite);
}

}  // namespace
}  // namespace deskdig::testing
