// The overlay the game draws in takes no input: a click on the figure reaches
// the window beneath it, here the click target the figure stands in front of.
// Wayland gives a button to one surface only, the one under the pointer, so a
// click the target reports is one the overlay did not take.
#include <gtest/gtest.h>

#include "desktop.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

TEST(WaylandOverlay, AClickOnTheFigureReachesTheWindowBeneath) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  WaylandGame game({.clickTarget = true, .startLater = true});
  // A white pixel of the figure's body, in either walking frame.
  const int x = kStartColumn + 2, y = kRestRow + 4;
  ASSERT_TRUE(kClickTarget.contains(x, y));
  const std::string click =
      "click " + std::to_string(x - kClickTarget.x) + " " + std::to_string(y - kClickTarget.y) + "\n";

  // Without the game the click lands: one that goes missing later is the overlay's doing.
  ASSERT_TRUE(game.click(x, y));
  ASSERT_TRUE(WaitFor(5s, [&] { return game.clicks() == click; }))
      << "without the game, the click target saw: '" << game.clicks() << "', not '" << click << "'";

  game.start();
  ASSERT_TRUE(game.waitForWindow());
  const Scene standing{.figures = {{kStartColumn, kRestRow}}};
  ASSERT_TRUE(game.waitForScene(standing)) << "the figure did not stand on the floor in front of the click target";
  ASSERT_TRUE(game.click(x, y));
  EXPECT_TRUE(WaitFor(5s, [&] { return game.clicks() == click + click; }))
      << "with the figure over it, the click target saw: '" << game.clicks() << "', not '" << click + click << "'";
  // The overlay was there all along: the click went through it, not past a gap.
  EXPECT_TRUE(game.waitForScene(standing, 1s));
}

}  // namespace
}  // namespace deskdig::testing
