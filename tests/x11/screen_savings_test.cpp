// On a real X screen the game sends only what a frame changed: the screen after
// every tick is the same as when every frame is sent whole, on the root and in
// the overlay; and where another program draws over the standing figure or the
// goal, the next tick puts them back on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pictures.h"
#include "game/play/digging.h"
#include "test_desktop.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

struct PlaceCase {
  const char* name;
  ScreenDrawingChoice drawing;
};

// A scripted player (walks, jumps, digs both ways, a suicide) on a fresh test
// desktop; the screen read after every tick.
std::vector<Picture> ScreensOfARun(ScreenDrawingChoice drawing, bool every) {
  TestDesktopServer desktop;
  X11Screen screen({.displayName = desktop.server.display().c_str(), .drawing = drawing});
  X11Game session(screen);
  TForm1& form = session.start();
  SendEveryDrawing(every);
  std::srand(17);
  game.goalX = 150;
  game.goalY = 95;
  std::mt19937 script(31337);
  constexpr int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, kDigLeftKey, kDigRightKey};
  std::vector<Picture> screens;
  for (int tick = 0; tick < 160; ++tick) {
    if (tick % 10 == 0) {
      for (int key : kKeys) SetKeyHeld(key, script() % 3 == 0);
    }
    if (tick == 100) {
      form.sucide1Click(nullptr);
      FlushScreen();
    }
    session.tick();
    session.sync();
    screens.push_back(desktop.painter.readScreen());
  }
  ReleaseAllKeys();
  return screens;
}

class Savings : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Savings, EveryTickShowsWhatSendingEverythingShows) {
  const std::vector<Picture> saving = ScreensOfARun(GetParam().drawing, false);
  const std::vector<Picture> everything = ScreensOfARun(GetParam().drawing, true);
  ASSERT_EQ(saving.size(), everything.size());
  for (std::size_t t = 0; t < saving.size(); ++t) {
    ASSERT_TRUE(SamePicture(saving[t], everything[t], kDesktopWidth)) << "tick " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, Savings,
                         ::testing::Values(PlaceCase{"Root", ScreenDrawingChoice::Root},
                                           PlaceCase{"Overlay", ScreenDrawingChoice::Overlay}),
                         [](const auto& test) { return std::string(test.param.name); });

// Another program draws over part of the screen while the figure stands; the
// periodic full redraw is off, so only following the damage can bring it back.
struct CoverCase {
  const char* name;
  bool windowOver;   // a window opened over it; else painted on the root
  bool coverFigure;  // else the goal
};

TEST(DamageFollowed, WhatAnotherProgramDrewOverIsDrawnAgainAtTheNextTick) {
  const CoverCase cases[] = {
      {"a window opened over the figure", true, true},
      {"the root repainted under the goal", false, false},
  };
  for (const CoverCase& c : cases) {
    TestDesktopServer desktop;
    X11Screen screen(
        {.displayName = desktop.server.display().c_str(), .drawing = ScreenDrawingChoice::Root, .fullRedrawBatches = 0});
    X11Game session(screen);
    session.start();
    game.goalX = 170;
    game.goalY = 95;
    session.tick(120);
    while (game.blinkCounter >= 12) session.tick();  // no blink edge in the next ticks
    session.sync();
    const Picture drawn = desktop.painter.readScreen();
    const Box figure{game.playerX, game.playerY, 6, 12};
    const Box goal{game.goalX, game.goalY, 12, 12};
    const Box over = c.coverFigure ? Box{figure.x - 2, figure.y - 2, 10, 16} : Box{goal.x - 2, goal.y - 2, 16, 16};
    if (c.windowOver) {
      desktop.painter.mapWindow(over, kShadow, {0, 0, 1, 1}, kShadow);
    } else {
      desktop.painter.fillRoot(over, kShadow);
    }
    const Picture covered = desktop.painter.readScreen();
    ASSERT_FALSE(SamePicture(PartOf(covered, kDesktopWidth, over), PartOf(drawn, kDesktopWidth, over), over.w))
        << c.name << ": the other program's drawing shows";
    session.sync();  // its damage has reached the game's connection
    session.tick();
    session.sync();
    // The figure's or the goal's white pixels are on top again; the rest of the
    // box shows the other program's drawing.
    const Box shown = c.coverFigure ? figure : goal;
    EXPECT_TRUE(MatchesPicture(desktop.painter.readScreen(), kDesktopWidth, [&](int x, int y) -> std::optional<Pixel> {
      const Pixel before = drawn[static_cast<std::size_t>(y) * kDesktopWidth + x];
      if (shown.contains(x, y) && before == kWhite) return kWhite;
      if (over.contains(x, y)) return kShadow;
      return std::nullopt;
    })) << c.name << ": drawn again on top";
  }
}

// Between ticks a sleeping game asks the screen whether anything calls for the
// next tick: another program's drawing where the game draws does, drawing
// elsewhere and the game's own coming back as damage do not, a window over the
// overlay does; and once a tick has followed it the news is old.
TEST(DamageFollowed, OnlyDrawingOverTheGameIsNews) {
  struct NewsCase {
    const char* name;
    ScreenDrawingChoice drawing;
    bool windowOver;   // a window mapped; else the root painted
    bool overFigure;   // else far from the figure and the goal
    bool news;
  };
  const NewsCase cases[] = {
      {"the root painted over the figure", ScreenDrawingChoice::Root, false, true, true},
      {"the root painted far away", ScreenDrawingChoice::Root, false, false, false},
      {"a window mapped over the figure", ScreenDrawingChoice::Root, true, true, true},
      {"a window mapped far away", ScreenDrawingChoice::Root, true, false, false},
      {"a window mapped over the overlay, far away", ScreenDrawingChoice::Overlay, true, false, true},
  };
  for (const NewsCase& c : cases) {
    TestDesktopServer desktop;
    X11Screen screen({.displayName = desktop.server.display().c_str(), .drawing = c.drawing, .fullRedrawBatches = 0});
    X11Game session(screen);
    session.start();
    game.goalX = 170;
    game.goalY = 95;
    session.tick(120);
    session.sync();
    EXPECT_FALSE(ScreenHasNews()) << c.name << ": the game's own drawing";
    const Box where = c.overFigure ? Box{game.playerX - 2, game.playerY - 2, 10, 16} : Box{4, 4, 6, 6};
    if (c.windowOver) {
      desktop.painter.mapWindow(where, kShadow, {0, 0, 1, 1}, kShadow);
    } else {
      desktop.painter.fillRoot(where, kShadow);
    }
    session.sync();
    EXPECT_EQ(ScreenHasNews(), c.news) << c.name;
    session.tick();
    session.sync();
    EXPECT_FALSE(ScreenHasNews()) << c.name << ": followed by a tick";
  }
}

}  // namespace
}  // namespace deskdig::testing
