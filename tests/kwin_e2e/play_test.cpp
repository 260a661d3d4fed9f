// Playing the real program on KDE Plasma's compositor, the screen read through
// the desktop portal: the status line in the window's title as KWin shows it;
// the figure lands exactly on the floor below the top centre, walks right to
// the wall and stops there, digs an exact hole; F5 takes a life and keeps the
// score. Every check is on the whole screen as KWin shows it, pixel for
// pixel, but for the goal.
#include <gtest/gtest.h>

#include <optional>

#include "desktop.h"
#include "kwin_game.h"

namespace deskdig::testing {
namespace {

TEST(KwinPlay, LandsWalksToTheWallDigsAndLosesALife) {
  std::optional<KwinGame> started;
  if (const std::string whyNot = KwinGame::Start(started); !whyNot.empty()) GTEST_SKIP() << whyNot;
  KwinGame& game = *started;
  ASSERT_TRUE(game.waitForWindow());
  EXPECT_TRUE(IsStartOfGame(game.firstTitle())) << game.firstTitle();
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}))
      << "the figure did not come to stand on the floor below the top centre";

  // Held Right: along the floor until its right probe meets the wall, and no
  // further while Right is still held.
  {
    ChildProcess right = game.keysInBackground({"+Right", "4000", "-Right"});
    EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}}, 8s)) << "the figure did not walk to the wall";
    EXPECT_TRUE(ExitedWith(right.wait(10s), 0));
  }
  ASSERT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}})) << "the figure did not stop at the wall";

  // Z: a hole below-left of the feet, the hole brush (open space) where the floor was.
  ASSERT_TRUE(game.keys({"z"}));
  ASSERT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}}, .holes = {kWallStopColumn - 6}}))
      << "Z did not dig the hole below-left of the figure";

  // F5: a life less, the score kept; the old figure stays drawn where it
  // stood, the new one lands below the top centre.
  const auto before = ParseStatus(game.title());
  ASSERT_TRUE(before) << game.title();
  ASSERT_TRUE(game.keys({"F5"}));
  const auto afterSuicide = game.waitForLives(4);
  ASSERT_TRUE(afterSuicide) << "F5 did not take a life: " << game.title();
  // Kept, and more if the new figure's fall from the top centre met the goal
  // before the title was read.
  EXPECT_GE(afterSuicide->score, before->score);
  EXPECT_TRUE(game.waitForScene({.figures = {{kWallStopColumn, kRestRow}, {kStartColumn, kRestRow}},
                                 .holes = {kWallStopColumn - 6}}));
}

}  // namespace
}  // namespace deskdig::testing
