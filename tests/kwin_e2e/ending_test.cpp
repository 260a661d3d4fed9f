// Esc on KDE Plasma's compositor ends the game with 0 and nothing of it left
// on the screen but the hole it dug: no figure, no goal, no overlay, no window.
#include <gtest/gtest.h>

#include <optional>

#include "desktop.h"
#include "kwin_game.h"

namespace deskdig::testing {
namespace {

TEST(KwinEnding, EscapeEndsWithZeroAndLeavesTheScreenClean) {
  std::optional<KwinGame> started;
  if (const std::string whyNot = KwinGame::Start(started); !whyNot.empty()) GTEST_SKIP() << whyNot;
  KwinGame& game = *started;
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}));
  ASSERT_TRUE(game.keys({"x"}));
  const int holeX = kStartColumn + 6;
  ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}, .holes = {holeX}}));

  ASSERT_TRUE(game.keys({"Escape"}));
  const int status = game.waitForExit(8s);
  EXPECT_TRUE(ExitedWith(status, 0)) << "ended with " << DescribeStatus(status) << "; its output: " << game.output();
  EXPECT_EQ(game.output().find("deskdig: "), std::string::npos) << game.output();

  Picture shown;
  const bool clean = WaitFor(5s, [&] {
    shown = game.screen();
    return ShowsOnlyTheHole(shown, holeX);
  });
  EXPECT_TRUE(clean) << "the screen still shows more of the game than the hole: "
                     << Shows(shown, {.holes = {holeX}}).message();
}

}  // namespace
}  // namespace deskdig::testing
