// Steady play in the overlay sends its drawing and never waits for the server,
// as on the root: following the compositor reads only events that have arrived.
//
// Xlib's LastKnownRequestProcessed moves only when something comes back from the
// server (a reply, an error or an event), so it stands still exactly as long as
// the game makes no round trip and no window is mapped or moved meanwhile.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "composited_screen.h"
#include "game/world/world_surfaces.h"
#include "reply_waits.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

class SteadyPlay : public ::testing::TestWithParam<CompositorCase> {};

TEST_P(SteadyPlay, FramesInTheOverlayWaitForNoReply) {
  CompositedScreen screen(GetParam().kind);
  X11Screen backend({.displayName = screen.display().c_str(), .drawing = ScreenDrawingChoice::FollowCompositor});
  X11Game session(backend);
  TForm1& form = session.start();
  ASSERT_TRUE(backend.drawsInOverlay());
  Display* dpy = session.display();
  // The figure lands on the window; terrain met for the first time, and the
  // overlay's making, may wait on the server.
  session.tick(120);
  const Box area{60, 80, 80, 40};
  ReadWorldArea(form, area);
  session.sync();

  const unsigned long waitsBefore = ReplyWaits();
  const unsigned long requestsBefore = NextRequest(dpy);
  constexpr int kFrames = 300;
  for (int frame = 0; frame < kFrames; ++frame) {
    session.tick();
    const int x = area.x + 8 + frame % (area.w - 24), y = area.y + 8 + (frame / 7) % (area.h - 24);
    for (int i = 0; i < 9; ++i) PatBlt(game.screenDC, x + 2 * (i % 3), y + 2 * (i / 3), 2, 2, WHITENESS);
    RestoreFromWorld(form, x, y, 6, 12);
    CarveHole(form, x, y + 4);
    FlushScreen();
  }
  EXPECT_EQ(ReplyWaits(), waitsBefore) << "a frame waited for the server";
  EXPECT_GT(NextRequest(dpy) - requestsBefore, static_cast<unsigned long>(kFrames) * 3) << "the frames drew";
}

INSTANTIATE_TEST_SUITE_P(Compositors, SteadyPlay, ::testing::Values(kPicom, kXcompmgr),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing
