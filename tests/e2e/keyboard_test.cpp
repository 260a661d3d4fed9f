// Held keys as the game polls them: a key counts as held while the game's
// window has the keyboard, and as released once the focus goes elsewhere,
// since its release will go there too.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "game_session.h"

namespace deskdig::testing {
namespace {

class Keyboard : public ::testing::TestWithParam<bool> {};

TEST_P(Keyboard, AKeyHeldWhenTheFocusLeavesCountsAsReleased) {
  GameSession session(GetParam());
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_TRUE(session.waitForStandingFigure());

  HeldKey right(session.x(), XK_Right);
  ASSERT_TRUE(session.waitForFigureToWalkTo(kStartColumn + 10)) << "holding Right did not walk the figure right";

  // Right stays down while another window takes the focus: the figure must
  // stop well before the crate, where it would stop on its own.
  const Window other = session.x().mapOtherWindow({8, 8, 40, 20});
  ASSERT_TRUE(WaitFor(3s, [&] { return session.x().viewable(other); }));
  session.x().focus(other);
  ASSERT_TRUE(WaitFor(3s, [&] { return session.x().hasFocus(other); }));
  const auto stopped = session.waitForStandingFigure();
  ASSERT_TRUE(stopped) << "the figure kept walking after the focus left";
  EXPECT_LT(stopped->x, kCrate.x - kFigureWidth - 10) << "the figure walked on to the crate";

  // Back on the game's window, with Right still down but never pressed again
  // there: nothing is held, the figure stays.
  session.x().focus(session.window());
  ASSERT_TRUE(WaitFor(3s, [&] { return session.x().hasFocus(session.window()); }));
  ASSERT_TRUE(session.waitUntilKeysHandled(*stopped));
  EXPECT_EQ(session.standingFigure(), stopped);

  right.release();
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
}

INSTANTIATE_TEST_SUITE_P(E2E, Keyboard, ::testing::Values(false, true), WindowManagerName);

}  // namespace
}  // namespace deskdig::testing
