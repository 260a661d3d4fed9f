// What the user sees when the game draws in an overlay above the desktop rather
// than on it: a restore is see-through, so the desktop as it is now shows, except
// where the game wrote the snapshot (a hole), which stays opaque; the figure,
// the goal and the debris are opaque. The same runs on the desktop itself show
// the launch picture where the restores went.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dig_scene.h"
#include "game/world/world_surfaces.h"

namespace deskdig::testing {
namespace {

constexpr Pixel kWindow = 0x00123456u;  // a window another program opens after the launch
constexpr HeadlessScreen::Drawing kBothPlaces[] = {HeadlessScreen::Drawing::InAnOverlay, HeadlessScreen::Drawing::OnTheDesktop};

const char* Named(HeadlessScreen::Drawing place) { return place == HeadlessScreen::Drawing::InAnOverlay ? "in an overlay" : "on the desktop"; }

// The dig scene on a screen the game draws on in the given place.
std::unique_ptr<HeadlessScreen> SceneScreen(HeadlessScreen::Drawing place) {
  return std::make_unique<HeadlessScreen>(kW, kH, kSky, place);
}

// Another program opens a window after the launch. Drawing on the desktop, the
// back end learns of it (on X11 through DAMAGE) and the game's drawing there is
// handed over again; an overlay stays above it without being told.
void OpenWindow(HeadlessGame& g, HeadlessScreen::Drawing, const Box& box) { g.paint(box.x, box.y, box.w, box.h, kWindow); }

TEST(OverlayRule, WhereTheFigureStoodTheDesktopShowsAsItIsNowAndFigureAndGoalStayWhite) {
  constexpr int kGoalX = 80, kGoalY = 20;
  const Box window{56, 16, 40, kGroundTop - 16};  // over the figure and the goal
  for (HeadlessScreen::Drawing place : kBothPlaces) {
    HeadlessGame g(SceneScreen(place));
    PaintPatternedGround(g);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(kPX, kPY);
    game.goalX = kGoalX;
    game.goalY = kGoalY;
    g.tick();
    OpenWindow(g, place, window);
    g.hold(VK_RIGHT);
    g.tick();
    ASSERT_EQ(game.playerX, kPX + 2) << Named(place);

    Picture expected = launch;
    FillRect(expected, kW, window.x, window.y, window.w, window.h, kWindow);
    if (place == HeadlessScreen::Drawing::OnTheDesktop) RestoreBlock(expected, launch, kW, kPX, kPY, kFigureWidth, kFigureHeight);
    StampGoal(expected, kW, kGoalX, kGoalY);
    StampFigure(expected, kW, kPX + 2, kPY, kFigureFrames[1]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << Named(place);
  }
}

// Z digs below-left of the figure; the window opens while the four pieces fly,
// and each drawing of a piece is restored from the snapshot the tick after,
// the first ones over the hole.
TEST(OverlayRule, AHoleStaysOpaqueWhereTheDebrisIsErasedOverIt) {
  constexpr unsigned kSeed = 2024;
  constexpr int kSides[6] = {4, 3, 3, 2, 2, 1};  // a piece's side at its k-th drawing
  const Box window{40, 30, 40, 40};                // over the hole, the figure and the pieces' flight
  const Box hole{kLeftHoleX, kHoleY, 8, 8};
  for (HeadlessScreen::Drawing place : kBothPlaces) {
    HeadlessGame g(SceneScreen(place));
    PaintPatternedGround(g);
    const Picture launch = g.screen().pixels();
    g.startWithFigureAt(kPX, kPY);
    const auto throws = PredictThrows(kSeed, 4);
    std::srand(kSeed);
    g.hold('Z');
    g.tick();
    g.hold('Z', false);
    OpenWindow(g, place, window);
    g.tick(6);
    ASSERT_EQ(game.debrisLife[3], 0) << Named(place) << ": every piece is gone";

    Picture desktop = launch;
    FillRect(desktop, kW, window.x, window.y, window.w, window.h, kWindow);
    // What a restore puts back: in an overlay the desktop as it is now, but the
    // whole square the hole wrote into the snapshot, corners too; on the
    // desktop, the snapshot.
    Picture restored = place == HeadlessScreen::Drawing::InAnOverlay ? desktop : launch;
    FillRect(restored, kW, hole.x, hole.y, hole.w, hole.h, kSky);
    Picture expected = place == HeadlessScreen::Drawing::InAnOverlay ? desktop : launch;
    StampRoundedHole(expected, kW, hole.x, hole.y, kSky);
    if (place == HeadlessScreen::Drawing::OnTheDesktop) FillRect(expected, kW, window.x, window.y, window.w, window.h, kWindow);
    for (const DebrisThrow& t : throws) {
      for (int k = 1; k <= 6; ++k) {
        const int x = hole.x + 3 + k * t.dx, y = hole.y + 3 + k * t.dy + k * (k - 1) / 2;
        RestoreBlock(expected, restored, kW, x, y, kSides[k - 1], kSides[k - 1]);
      }
    }
    StampFigure(expected, kW, kPX, kPY, kFigureFrames[0]);
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << Named(place);
  }
}

// A hole in open space has the colour of the desktop it replaced: only the
// snapshot's writes tell it from the launch picture.
TEST(OverlayRule, AHoleCarvedIntoOpenSpaceIsOpaqueBeforeAndAfterARestoreOverIt) {
  const Box window{10, 10, 30, 30};
  HeadlessGame g(SceneScreen(HeadlessScreen::Drawing::InAnOverlay));
  PaintPatternedGround(g);
  const Picture launch = g.screen().pixels();
  TForm1& form = g.startWithFigureAt(kPX, kPY);  // never ticked: neither figure nor goal is drawn
  CarveHole(form, 20, 20);
  OpenWindow(g, HeadlessScreen::Drawing::InAnOverlay, window);

  Picture expected = launch;
  FillRect(expected, kW, window.x, window.y, window.w, window.h, kWindow);
  StampRoundedHole(expected, kW, 20, 20, kSky);
  ASSERT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "as carved";

  RestoreFromWorld(form, 16, 16, 16, 16);
  FillRect(expected, kW, 20, 20, 8, 8, kSky);
  EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kW)) << "restored over";
}

}  // namespace
}  // namespace deskdig::testing
