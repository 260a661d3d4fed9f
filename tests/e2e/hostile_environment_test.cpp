// The program where the ground moves under it: the X server dies while it
// plays, the screen has 16 bits a pixel. (A missing or refusing display and
// unusable screens are in startup_failure_test.cpp, focus loss in
// keyboard_test.cpp, play without a window manager in play_test.cpp.)
//
// An exit is checked as an exit with a status (WIFEXITED): the program ended
// by itself, not by a signal, so there is no core dump.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "game_session.h"

namespace deskdig::testing {
namespace {

TEST(E2EHostileEnvironment, XServerKilledDuringPlayIsReportedInOneLineAndEndsWithOne) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the lost-connection line is the Linux build's";
  XvfbServer server({.width = kScreenWidth, .height = kScreenHeight});
  DesktopPainter(server.display()).setWallpaper(kSky, {});
  Program program(&server, {});
  {
    // Closed before the server goes: Xlib would end the test with it.
    XClient x(server.display());
    ASSERT_TRUE(WaitFor(10s,
                        [&] {
                          return x.findWindow([](const std::string& title) {
                                    return ParseStatus(title).has_value();
                                  }).has_value() ||
                                 !program.running();
                        }))
        << "no game window; error output: " << program.errorOutput();
    // The loop runs: the figure is on the screen, over the sky.
    ASSERT_TRUE(WaitFor(5s, [&] {
      return !FindFigures(x.read({0, 0, kScreenWidth, kScreenHeight}), kSky).empty();
    })) << "the figure never showed";
  }

  const std::size_t before = program.errorOutput().size();
  server.kill();
  EXPECT_TRUE(program.waitForExitWith(1, 5s));
  // Whichever of its connections noticed first, the loss is told once, in the
  // program's own words, and nothing else is said about it.
  EXPECT_EQ(program.errorOutput().substr(before),
            "deskdig: lost the connection to X display " + server.display() + "\n");
}

// At 16 bits a pixel the test's colours are shown exactly, so the figure, the
// hole and the clean screen after the game are checked pixel for pixel, as at
// 24 bits: sky must be told from ground in the snapshot, and white drawn as
// white.
TEST(E2EHostileEnvironment, PlaysPixelForPixelOnASixteenBitScreen) {
  constexpr int kDepth = 16;
  GameSession session(false, {}, {}, kDepth);
  ASSERT_TRUE(session.waitForWindow());

  // The figure falls through the sky and stands on the floor window, every
  // pixel of its box white or sky.
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));

  // Z: the rounded hole in the floor, sky inside, the floor untouched around.
  {
    HeldKey dig(session.x(), XK_z);
    EXPECT_TRUE(session.waitForDugHole(kStartColumn - 6));
  }
  EXPECT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow})) << "digging moved the figure";

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen()) << "the hole, the figure or the goal stayed on the screen";
}

}  // namespace
}  // namespace deskdig::testing
