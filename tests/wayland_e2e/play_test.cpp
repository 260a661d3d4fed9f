// Playing the real program under sway: the status line in the window's title
// as sway shows it; the figure falls from the top centre, below the panel,
// onto the floor, walks right to the wall and stops there, digs; suicide and
// reset through their keys. Every check is on the whole screen as grim reads
// it, pixel for pixel, but for the goal.
#include <gtest/gtest.h>

#include "desktop.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

TEST(WaylandPlay, FallsWalksToTheWallDigsAndStartsAgain) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game;
  ASSERT_TRUE(game.waitForWindow());
  EXPECT_TRUE(IsStartOfGame(game.firstTitle())) << game.firstTitle();

  // Under the panel the life starts right below it, in the centre column.
  const auto falling = game.waitForFigureInAir(kStartColumn, kTopPanel.h, kRestRow - 2);
  ASSERT_TRUE(falling) << "the figure was never seen falling in the centre column";
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}))
      << "the figure did not come to stand on the floor below the top centre";

  // Held Right: along the floor until its right probe meets the wall, and no
  // further while Right is still held.
  {
    ChildProcess right = game.typeInBackground({"-P", "Right", "-s", "4000", "-p", "Right"});
    EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}}, 8s))
        << "the figure did not walk to the wall";
    EXPECT_TRUE(ExitedWith(right.wait(10s), 0));
  }
  ASSERT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}})) << "the figure did not stop at the wall";

  // Z: a hole below-left of the feet, the hole brush (open space) where the floor was.
  ASSERT_TRUE(game.type({"-P", "z", "-s", "300", "-p", "z"}));
  ASSERT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}, .holes = {kWallStopColumn - 6}}))
      << "Z did not dig the hole below-left of the figure";

  // F5: a life less, the score kept; the old figure stays drawn where it
  // stood, the new one falls from the top centre.
  const auto before = ParseStatus(game.title());
  ASSERT_TRUE(before) << game.title();
  ASSERT_TRUE(game.type({"-k", "F5"}));
  const auto afterSuicide = game.waitForLives(4);
  ASSERT_TRUE(afterSuicide) << "F5 did not take a life: " << game.title();
  // Kept, and more if the new figure's fall from the top centre met the goal
  // before the title was read.
  EXPECT_GE(afterSuicide->score, before->score);
  EXPECT_TRUE(game.waitForFigureInAir(kStartColumn, kTopPanel.h, kRestRow - 2))
      << "no new figure fell from the top centre";
  EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}, {kStartColumn, kRestRow}},
                                 .holes = {kWallStopColumn - 6}}));

  // F1: a new game.
  ASSERT_TRUE(game.type({"-k", "F1"}));
  ASSERT_TRUE(game.waitForLives(5)) << "F1 did not start a new game: " << game.title();
  EXPECT_EQ(game.title(), "SC=0 R=5");
  EXPECT_TRUE(game.waitForFigureInAir(kStartColumn, kTopPanel.h, kRestRow - 2))
      << "no new figure fell from the top centre";
}

}  // namespace
}  // namespace deskdig::testing
