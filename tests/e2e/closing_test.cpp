// Every way of closing the window maximizes it, ends the program with 0 and
// leaves the screen as the test painted it, with or without a window manager.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <tuple>

#include "game_session.h"

namespace deskdig::testing {
namespace {

enum class Way { Escape, ShiftEscape, ControlEscape, WindowManagerClose, AltF4 };

const char* Name(Way way) {
  switch (way) {
    case Way::Escape: return "Escape";
    case Way::ShiftEscape: return "ShiftEscape";
    case Way::ControlEscape: return "ControlEscape";
    case Way::WindowManagerClose: return "WindowManagerClose";
    case Way::AltF4: return "AltF4";
  }
  return "?";
}

void PrintTo(Way way, std::ostream* out) { *out << Name(way); }

using Case = std::tuple<bool, Way>;

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return std::string(WindowManagerLabel(std::get<0>(param.param))) + "_" + Name(std::get<1>(param.param));
}

class Closing : public ::testing::TestWithParam<Case> {};

TEST_P(Closing, EndsWithZeroAndLeavesTheScreenClean) {
  const auto [windowManager, way] = GetParam();
  GameSession session(windowManager);
  ASSERT_TRUE(session.waitForWindow());
  // Something of the game is on the screen, over the desktop, before it goes.
  ASSERT_TRUE(session.waitForFigureInAir(kStartColumn, kClearOfWindowRow, kRestRow));
  session.x().watchSize(session.window());

  switch (way) {
    case Way::Escape: session.x().tap(XK_Escape); break;
    case Way::ShiftEscape: session.x().tap(XK_Escape, {XK_Shift_L}); break;
    case Way::ControlEscape: session.x().tap(XK_Escape, {XK_Control_L}); break;
    case Way::WindowManagerClose: session.x().askToClose(session.window()); break;
    case Way::AltF4: session.x().tap(XK_F4, {XK_Alt_L}); break;
  }
  EXPECT_TRUE(session.waitForExit(0));
  // On its way out the window was shown maximized, fixed size or not.
  EXPECT_EQ(session.x().widestSince(session.window()), kScreenWidth);
  EXPECT_TRUE(session.waitForCleanScreen());
}

INSTANTIATE_TEST_SUITE_P(
    E2E, Closing,
    ::testing::Combine(::testing::Values(false, true), ::testing::Values(Way::Escape, Way::ShiftEscape, Way::ControlEscape,
                                                            Way::WindowManagerClose, Way::AltF4)),
    CaseName);

}  // namespace
}  // namespace deskdig::testing
