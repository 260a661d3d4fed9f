// A compositor that starts or stops during play: the drawing moves between the
// root window and the overlay and stays as it was. And the two places forced
// for trouble-shooting, and what forcing the root costs under a compositor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composited_screen.h"
#include "drawn_desktop.h"
#include "scoped_environment.h"
#include "x11_game.h"

namespace deskdig::testing {
namespace {

// Runs frames' flushes until the back end draws where `overlay` says.
::testing::AssertionResult WaitForPlace(X11Screen& backend, bool overlay) {
  if (WaitFor(5s, [&] {
        FlushScreen();
        return backend.drawsInOverlay() == overlay;
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the back end still draws " << (overlay ? "on the root" : "in the overlay");
}

class Following : public ::testing::TestWithParam<CompositorCase> {};

TEST_P(Following, DrawingOutlastsACompositorStartingAndStopping) {
  CompositedScreen screen(Compositor::NoCompositor);
  X11Screen backend({.displayName = screen.display().c_str(), .drawing = ScreenDrawingChoice::FollowCompositor});
  ASSERT_FALSE(backend.drawsInOverlay());
  X11Game session(backend);
  TForm1& form = session.start();
  // A window opened after the start (the server repaints it by itself), partly
  // restored over; a white fill across the first window's edge, and one on the
  // bare desktop, which a compositor paints from the wallpaper.
  const Box bare{192, 45, 8, 8};
  DrawAcrossTheDesktop(screen, form);
  PaintWhite(bare);
  FlushScreen();
  // From the overlay on, the restored area is see-through: only what the game
  // changed is carried over, and the late window shows there. The late window's
  // own pixels took the restore drawn on the root, and a redirected window does
  // not repaint until its program redraws it: under the compositor it may show
  // either.
  bool inOverlay = false;
  bool underCompositor = false;
  const auto drawn = [&](const Box& extra) {
    return [&, extra](int x, int y) {
      if (extra.contains(x, y) || bare.contains(x, y)) return kWhite;
      if (underCompositor && kRestoredBox.contains(x, y) && kLateWindowBox.contains(x, y)) return kAnyPixel;
      return DrawnAcrossTheDesktopColourAt(x, y, inOverlay);
    };
  };
  ASSERT_TRUE(screen.waitUntilShown(drawn({})));

  screen.startCompositor(GetParam().kind);
  ASSERT_TRUE(WaitForPlace(backend, true));
  inOverlay = true;
  underCompositor = true;
  EXPECT_TRUE(screen.waitUntilShown(drawn({}))) << "under the compositor that started";
  const Box second{150, 100, 8, 8};
  PaintWhite(second);
  FlushScreen();
  session.sync();  // the flush may have raised the overlay: before the repaint's window comes
  screen.repaintEverything();
  EXPECT_TRUE(screen.waitUntilShown(drawn(second))) << "after the compositor painted the whole screen anew";

  screen.stopCompositor();
  ASSERT_TRUE(WaitForPlace(backend, false));
  underCompositor = false;
  // Nothing black is left of the overlay; the drawings are on the root.
  EXPECT_TRUE(screen.waitUntilShown(drawn(second))) << "once the compositor stopped";
  const Box third{10, 130, 6, 6};
  PaintWhite(third);
  FlushScreen();
  EXPECT_TRUE(screen.waitUntilShown([&](int x, int y) { return third.contains(x, y) ? kWhite : drawn(second)(x, y); }));
}

INSTANTIATE_TEST_SUITE_P(Compositors, Following, ::testing::Values(kPicom, kXcompmgr),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ForcedPlace, EnvironmentChoosesThePlaceOrIsRefused) {
  struct Case {
    const char* value;  // nullptr: unset
    bool compositor;
    const char* expected;  // "root", "overlay", or the start of the refusal
  };
  const Case cases[] = {
      {nullptr, true, "overlay"},   {"", true, "overlay"},         {nullptr, false, "root"},
      {"root", true, "root"},       {"overlay", false, "overlay"}, {"overlay", true, "overlay"},
      {"root", false, "root"},      {"ROOT", true, "DESKDIG_DRAW is 'ROOT'; it may be 'root' or 'overlay'"},
      {"auto", false, "DESKDIG_DRAW is 'auto'; it may be 'root' or 'overlay'"},
  };
  CompositedScreen plain(Compositor::NoCompositor), composited(Compositor::Picom);
  for (const Case& c : cases) {
    ScopedEnvironmentVariable variable("DESKDIG_DRAW", c.value);
    const std::string display = (c.compositor ? composited : plain).display();
    std::string place;
    try {
      X11Screen backend({.displayName = display.c_str()});
      place = backend.drawsInOverlay() ? "overlay" : "root";
    } catch (const X11ScreenError& error) {
      place = error.what();
    }
    EXPECT_EQ(place.substr(0, std::string(c.expected).size()), c.expected)
        << "DESKDIG_DRAW=" << (c.value ? c.value : "(unset)") << (c.compositor ? " under picom" : " alone")
        << ": " << place;
  }
}

// Why the overlay: under a compositor, drawing forced onto the root is gone at
// the next repaint, and a forced place is kept when the compositor stops.
TEST(ForcedPlace, RootDrawingUnderACompositorIsWipedAndTheOverlayIsKept) {
  CompositedScreen screen(Compositor::Picom);
  X11Screen onRoot({.displayName = screen.display().c_str(), .drawing = ScreenDrawingChoice::Root});
  X11Screen inOverlay({.displayName = screen.display().c_str(), .drawing = ScreenDrawingChoice::Overlay});
  const Box byRoot{10, 10, 20, 20}, byOverlay{150, 100, 20, 20};
  const std::vector<Pixel> white(20 * 20, kWhite);
  onRoot.put({byRoot.x, byRoot.y, byRoot.w, byRoot.h}, white.data());
  inOverlay.put({byOverlay.x, byOverlay.y, byOverlay.w, byOverlay.h}, white.data());
  onRoot.endBatch();
  inOverlay.endBatch();
  XSync(static_cast<Display*>(onRoot.display()), False);
  XSync(static_cast<Display*>(inOverlay.display()), False);
  screen.repaintEverything();
  EXPECT_TRUE(screen.waitUntilShown(
      [&](int x, int y) { return byOverlay.contains(x, y) ? kWhite : ComposedDesktopColourAt(x, y); }));

  screen.stopCompositor();
  inOverlay.drawnByOthers();  // the next batch's catch-up: the compositor has gone
  inOverlay.endBatch();
  EXPECT_TRUE(inOverlay.drawsInOverlay());
  EXPECT_FALSE(onRoot.drawsInOverlay());
}

}  // namespace
}  // namespace deskdig::testing
