// What play sends to the X server, request by request (x_request_log.h): the
// frames' images, to where the drawing shows, and reads of the captured screen
// where the game looks for the first time. Nothing else: the world snapshot,
// the debris sheet and the hole brush are the port's, in memory, so a walk, a
// dig and its debris make, copy, fill or free no pixmap on the server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/play/digging.h"
#include "test_desktop.h"
#include "x11_game.h"
#include "x_request_log.h"

namespace deskdig::testing {
namespace {

struct PlaceCase {
  const char* name;
  ScreenDrawingChoice drawing;
};

class PlayRequests : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlayRequests, FramesSendOnlyImagesWhereTheDrawingShowsAndReadsOfNewTiles) {
  TestDesktopServer desktop;
  XRequestLog log;
  X11Screen screen({.displayName = desktop.server.display().c_str(), .drawing = GetParam().drawing});
  Display* dpy = static_cast<Display*>(screen.display());
  const PixelRect whole{0, 0, kDesktopWidth, kDesktopHeight};
  // Where the frames' images may go: where the drawing shows, and (except on
  // the root alone) the record of what was drawn, which a switch of place
  // paints anew: the 32-bit pixmap of the screen's size made with the back end.
  std::set<XID> drawnInto;
  for (const XRequest& r : log.take(dpy)) {
    if (r.kind == XRequest::Kind::CreatePixmap && r.depth == 32 && r.area == whole) drawnInto.insert(r.target);
  }
  EXPECT_EQ(drawnInto.size(), GetParam().drawing == ScreenDrawingChoice::Root ? 0u : 1u) << "the record";
  X11Game session(screen);
  session.start();
  if (screen.drawsInOverlay()) {
    const std::vector<Window> overlays = desktop.painter.windowsOfClass("deskdig-overlay");
    ASSERT_EQ(overlays.size(), 1u);
    drawnInto.insert(overlays.front());
  } else {
    drawnInto.insert(DefaultRootWindow(dpy));
  }
  // The capture: the pixmap the root was copied into; the tiles the start read.
  XID captured = 0;
  std::vector<PixelRect> tilesRead;
  for (const XRequest& r : log.take(dpy)) {
    if (r.kind == XRequest::Kind::CopyArea) captured = r.target;
    if (r.reads()) tilesRead.push_back(r.area);
  }
  ASSERT_NE(captured, 0u);

  // The figure falls onto the window, then walks and digs both ways; the
  // debris flies.
  struct Keys {
    int walk, dig;
  };
  const Keys script[] = {{0, 0}, {VK_RIGHT, kDigRightKey}, {VK_LEFT, kDigLeftKey}, {0, kDigRightKey},
                         {VK_RIGHT, 0}, {VK_LEFT, kDigLeftKey}};
  const int startX = game.playerX;
  bool debrisFlew = false;
  for (int tick = 0; tick < 480; ++tick) {
    const Keys& keys = script[static_cast<std::size_t>(tick / 80)];
    for (int key : {VK_LEFT, VK_RIGHT, kDigLeftKey, kDigRightKey}) SetKeyHeld(key, key == keys.walk || key == keys.dig);
    session.tick();
    debrisFlew |= std::any_of(std::begin(game.debrisLife), std::end(game.debrisLife), [](auto life) { return life > 0; });
  }
  ReleaseAllKeys();
  ASSERT_TRUE(debrisFlew) << "the figure dug";
  ASSERT_NE(game.playerX, startX) << "the figure walked";

  int puts = 0;
  for (const XRequest& r : log.take(dpy)) {
    if (r.kind == XRequest::Kind::PutImage) {
      ++puts;
      EXPECT_EQ(drawnInto.count(r.target), 1u) << r.describe();
    } else if (r.reads()) {
      EXPECT_EQ(r.target, captured) << r.describe();
      EXPECT_TRUE(IsWholeTile(r.area)) << r.describe();
      EXPECT_EQ(std::count(tilesRead.begin(), tilesRead.end(), r.area), 0) << "read again: " << r.describe();
      tilesRead.push_back(r.area);
    } else {
      ADD_FAILURE() << "during play: " << r.describe();
    }
  }
  EXPECT_GT(puts, 0) << "the frames drew";
}

INSTANTIATE_TEST_SUITE_P(Places, PlayRequests,
                         ::testing::Values(PlaceCase{"Root", ScreenDrawingChoice::Root},
                                           PlaceCase{"FollowingWithoutCompositor", ScreenDrawingChoice::FollowCompositor},
                                           PlaceCase{"Overlay", ScreenDrawingChoice::Overlay}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing
