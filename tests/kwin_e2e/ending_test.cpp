// Esc on KDE Plasma's compositor ends the game with 0 and nothing of it left
// on the screen but the hole it dug: no figure, no goal, no overlay, no window.
#include <gtest/gtest.h>

#include <optional>

#include "desktop.h"
#include "kwin_game.h"

namespace deskdig::testing {
namespace {

TEST(KwinEnding, EscapeEndsWithZeroAndLeavesTheScreenClean) {
  if (const std::string missing = KwinGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  std::optional<KwinGame> started;
  try {
    started.emplace();
  } catch (const KwinCannotRun& cannot) {
    GTEST_SKIP() << cannot.what();
  }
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
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const Pixel pixel = shown[static_cast<std::size_t>(y) * kScreenWidth + x];
        bool inHole = false;
        const bool holeShows = InHoleShowing(holeX, x, y, pixel, inHole);
        if (pixel != LaunchPixel(x, y) && !(inHole && holeShows)) return false;
      }
    }
    return true;
  });
  EXPECT_TRUE(clean) << "the screen still shows more of the game than the hole: "
                     << Shows(shown, {.holes = {holeX}}).message();
}

}  // namespace
}  // namespace deskdig::testing
