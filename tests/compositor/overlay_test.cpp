// The game under a compositor: the snapshot holds what the user saw, the drawing
// shows exactly where it was made and stays through the compositor's repaints,
// clicks and keys reach the windows beneath it, and nothing stays at the end.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <string>
#include <thread>

#include "composited_screen.h"
#include "drawn_desktop.h"
#include "pictures.h"
#include "game/world/world_surfaces.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

class UnderCompositor : public ::testing::TestWithParam<CompositorCase> {
 protected:
  CompositedScreen screen{GetParam().kind, GetParam().depth};
};

X11Options FollowingOn(const std::string& display) {
  return {.displayName = display.c_str(), .drawing = ScreenDrawingChoice::FollowCompositor};
}

TEST_P(UnderCompositor, SnapshotHoldsTheWindowsAsTheUserSawThem) {
  const Picture seen = screen.shown();
  X11Screen backend(FollowingOn(screen.display()));
  ASSERT_TRUE(backend.drawsInOverlay());
  X11Game session(backend);
  TForm1& form = session.start();
  const Picture world = WorldPicture(form);
  ASSERT_TRUE(SamePicture(world, seen, kDesktopWidth));
  ASSERT_TRUE(SamePicture(world, PictureOf(kDesktopWidth, kDesktopHeight, ComposedDesktopColourAt), kDesktopWidth));
  EXPECT_EQ(game.backgroundColor, kSky);
}

// A white fill across the window's edge, and a restore of an area where a window
// opened after the start: the launch picture comes back there, opaque, over it.
TEST_P(UnderCompositor, DrawingShowsExactlyAndOutlastsRepaints) {
  X11Screen backend(FollowingOn(screen.display()));
  X11Game session(backend);
  TForm1& form = session.start();
  DrawAcrossTheDesktop(screen, form);
  FlushScreen();
  EXPECT_TRUE(screen.waitUntilShown(DrawnAcrossTheDesktopInOverlayColourAt));
  // What the test harnesses read, the root window's image, is this same picture.
  EXPECT_EQ(screen.painter().readScreen(), screen.shown());

  session.sync();
  screen.repaintEverything();
  EXPECT_TRUE(screen.waitUntilShown(DrawnAcrossTheDesktopInOverlayColourAt)) << "after the compositor painted the whole screen anew";
}

TEST_P(UnderCompositor, OverlayStaysAboveWindowsOpenedLater) {
  X11Screen backend(FollowingOn(screen.display()));
  X11Game session(backend);
  session.start();
  const Box fill{100, 50, 20, 20};
  PaintWhite(fill);
  FlushScreen();
  const Box later{90, 40, 60, 60};
  screen.painter().mapWindow(later, kGround, {0, 0, 0, 0}, kGround);
  FlushScreen();  // the next frame's
  EXPECT_TRUE(screen.waitUntilShown([&](int x, int y) {
    if (fill.contains(x, y)) return kWhite;
    if (later.contains(x, y)) return kGround;
    return ComposedDesktopColourAt(x, y);
  }));
}

// A window listening for the pointer and the keyboard, under the white fill.
TEST_P(UnderCompositor, ClicksAndKeysGoToTheWindowBeneathTheDrawing) {
  X11Screen backend(FollowingOn(screen.display()));
  X11Game session(backend);
  session.start();
  const Box fill{kButtonBox.x, kButtonBox.y, 12, 12};
  PaintWhite(fill);
  FlushScreen();
  ASSERT_TRUE(screen.waitUntilShown(
      [&](int x, int y) { return fill.contains(x, y) ? kWhite : ComposedDesktopColourAt(x, y); }));

  Display* d = screen.painter().display();
  XSelectInput(d, screen.desktopWindow(), ButtonPressMask | KeyPressMask);
  // Keys go where the pointer is (the server's initial focus, PointerRoot).
  XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
  XTestFakeMotionEvent(d, DefaultScreen(d), fill.x + 3, fill.y + 3, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  const KeyCode space = XKeysymToKeycode(d, XK_space);
  XTestFakeKeyEvent(d, space, True, CurrentTime);
  XTestFakeKeyEvent(d, space, False, CurrentTime);
  XSync(d, False);
  bool clicked = false, typed = false;
  WaitFor(3s, [&] {
    XEvent event;
    while (XCheckWindowEvent(d, screen.desktopWindow(), ButtonPressMask | KeyPressMask, &event)) {
      clicked |= event.type == ButtonPress && event.xbutton.x == fill.x + 3 - kWindowBox.x;
      typed |= event.type == KeyPress && event.xkey.keycode == space;
    }
    return clicked && typed;
  });
  EXPECT_TRUE(clicked) << "the click did not reach the window beneath";
  EXPECT_TRUE(typed) << "the key did not reach the window beneath";
}

TEST_P(UnderCompositor, NothingStaysWhenTheGameEnds) {
  {
    X11Screen backend(FollowingOn(screen.display()));
    X11Game session(backend);
    TForm1& form = session.start();
    session.tick(40);  // the figure falls, the goal blinks
    const Box fill{0, 0, 50, 50};
    PaintWhite(fill);
    RestoreFromWorld(form, 60, 60, 30, 30);
    FlushScreen();
    ASSERT_TRUE(screen.waitUntilShown([&](int x, int y) { return fill.contains(x, y) ? kWhite : kAnyPixel; }));
  }
  EXPECT_TRUE(screen.waitUntilShown(ComposedDesktopColourAt));
}

// Another client destroys the overlay (a window tool, a script): a new one
// shows what was drawn, and later drawing shows in it.
TEST_P(UnderCompositor, ADestroyedOverlayIsMadeAgainWithWhatWasDrawn) {
  X11Screen backend(FollowingOn(screen.display()));
  X11Game session(backend);
  session.start();
  const Box before{100, 50, 20, 20};
  PaintWhite(before);
  FlushScreen();
  ASSERT_TRUE(screen.waitUntilShown([&](int x, int y) { return before.contains(x, y) ? kWhite : ComposedDesktopColourAt(x, y); }));

  const auto overlays = [&] {
    return screen.painter().windowsOfClass("deskdig-overlay");
  };
  ASSERT_EQ(overlays().size(), 1u);
  const Window first = overlays().front();
  screen.painter().destroyWindow(first);

  const Box after{130, 50, 20, 20};
  bool remade = false;
  for (int tick = 0; tick < 50 && !remade; ++tick) {
    FlushScreen();
    const auto now = overlays();
    remade = now.size() == 1 && now.front() != first;
    if (!remade) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(remade) << "no new overlay";
  PaintWhite(after);
  FlushScreen();
  EXPECT_TRUE(screen.waitUntilShown([&](int x, int y) {
    return before.contains(x, y) || after.contains(x, y) ? kWhite : ComposedDesktopColourAt(x, y);
  }));
}

// The overlay's own pixels, alpha included (0xAARRGGBB), of the one overlay.
std::vector<std::uint32_t> OverlayPixels(DesktopPainter& painter, const Box& box) {
  const std::vector<Window> overlays = painter.windowsOfClass("deskdig-overlay");
  if (overlays.size() != 1) return {};
  XImage* image = XGetImage(painter.display(), overlays.front(), box.x, box.y, static_cast<unsigned>(box.w),
                            static_cast<unsigned>(box.h), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
  }
  XDestroyImage(image);
  return pixels;
}

// In the overlay a restore makes the area see-through again, except where the
// game changed the world: a carved hole is painted, opaque. The record of what
// was written outlasts the snapshot's lazily read tiles.
TEST_P(UnderCompositor, ARestoreIsSeeThroughExceptOverACarvedHole) {
  X11Screen backend(FollowingOn(screen.display()));
  X11Game session(backend);
  TForm1& form = session.start();
  const Box area{100, 60, 30, 20};
  const Box hole{110, 64, 8, 8};
  PaintWhite(area);
  CarveHole(form, hole.x, hole.y);
  ASSERT_TRUE(IsOpen(form, hole.x + 3, hole.y + 3)) << "a read of the snapshot's tile there, from the server";
  RestoreFromWorld(form, area.x, area.y, area.w, area.h);
  FlushScreen();
  session.sync();

  const std::vector<std::uint32_t> pixels = OverlayPixels(screen.painter(), area);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(area.w * area.h));
  int wrong = 0;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * area.w + x)];
      const bool inHole = hole.contains(area.x + x, area.y + y);
      const bool right = inHole ? (pixel >> 24) == 0xFF && (pixel & 0xFFFFFFu) != 0xFFFFFFu : (pixel >> 24) == 0;
      if (!right && ++wrong <= 3) {
        ADD_FAILURE() << "(" << area.x + x << "," << area.y + y << ") is " << std::hex << pixel;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(screen.waitUntilShown([&](int x, int y) {
    return hole.contains(x, y) ? game.backgroundColor : ComposedDesktopColourAt(x, y);
  })) << "the hole, opaque, and the desktop around it";
}

INSTANTIATE_TEST_SUITE_P(Compositors, UnderCompositor, ::testing::Values(kPicom, kXcompmgr, kPicomDepth16),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing
