// Steady play sends its drawing and never waits for the server: every wait for a
// reply is counted (reply_waits.h).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "game/play/debris.h"
#include "test_desktop.h"
#include "game/world/world_surfaces.h"
#include "reply_waits.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

TEST(X11RoundTrips, SteadyPlayWaitsForNoReply) {
  TestDesktopServer desktop;
  X11Screen screen({.displayName = desktop.server.display().c_str()});
  X11Game session(screen);
  TForm1& form = session.start();
  Display* dpy = session.display();

  // The player falls from the top onto the window and stands there; the goal
  // blinks. Reading the terrain it meets for the first time may wait on the server.
  session.tick(120);
  const int standing = game.playerY;
  session.tick();
  ASSERT_EQ(game.playerY, standing) << "the player has landed";
  // The frames below work in this area; read once, it is known from then on.
  const Box area{60, 80, 80, 40};
  ReadWorldArea(form, area);
  form.Image2->Canvas();  // the debris sheet, made at the first dig

  const unsigned long waitsBefore = ReplyWaits();
  const unsigned long requestsBefore = NextRequest(dpy);
  constexpr int kFrames = 500;
  for (int frame = 0; frame < kFrames; ++frame) {
    session.tick();  // the real frame: erase, probes, blink, glyph
    // A frame's worth of the game's heavier work, all inside the known area.
    const int x = area.x + 8 + frame % (area.w - 24), y = area.y + 8 + (frame / 7) % (area.h - 24);
    for (int i = 0; i < 9; ++i) PatBlt(game.screenDC, x + 2 * (i % 3), y + 2 * (i / 3), 2, 2, WHITENESS);
    RestoreFromWorld(form, x, y, 6, 12);
    for (int i = 0; i < 8; ++i) IsOpen(form, x + i, y + 14);
    BitBlt(form.Image2->Canvas()->Handle(), 4 * (frame % 64), 0, 4, 4, form.Image1->Canvas()->Handle(), x, y, SRCCOPY);
    CarveHole(form, x, y + 4);
    BitBlt(game.screenDC, x + 3, y - 6, 4, 4, form.Image2->Canvas()->Handle(), 4 * (frame % 64), 0, SRCCOPY);
    EraseDebris(form);
    AdvanceDebris(form);
    FlushScreen();
  }
  EXPECT_EQ(ReplyWaits(), waitsBefore) << "a frame waited for the server";
  EXPECT_GT(NextRequest(dpy) - requestsBefore, static_cast<unsigned long>(kFrames) * 3) << "the frames drew";

  // The measure does see a round trip: a read of terrain never read before waits.
  WorldPixel(form, kDesktopWidth - 1, 0);
  EXPECT_GT(ReplyWaits(), waitsBefore);
}

}  // namespace
}  // namespace deskdig::testing
