// The back end on one X screen that spans several monitors: it plays on one,
// chosen as a desktop would, and everything it reads, draws and is told lies
// on that monitor, in its coordinates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "compositors.h"
#include "desktop_painter.h"
#include "monitors.h"
#include "pictures.h"
#include "platform/x11/x11_screen.h"
#include "x11_game.h"
#include "xvfb_server.h"

namespace deskdig::testing {
namespace {

constexpr int kRootWidth = 400;
constexpr int kRootHeight = 300;
// Two monitors side by side, the right one shorter: the root below it is
// shown by no monitor.
constexpr Box kLeftArea{0, 0, 250, 300};
constexpr Box kRightArea{250, 0, 150, 100};
constexpr PixelRect kWholeRoot{0, 0, kRootWidth, kRootHeight};

PixelRect RectOf(const Box& b) { return {b.x, b.y, b.w, b.h}; }

// As xrandr writes a monitor's place, for the failure messages.
std::string Text(const PixelRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

XvfbOptions MonitorsServer(bool randr = true) {
  XvfbOptions options{.width = kRootWidth, .height = kRootHeight};
  if (!randr) options.extraArguments = {"-extension", "RANDR"};
  return options;
}

struct ChoiceCase {
  const char* name;
  std::vector<TestMonitor> monitors;  // none: as the server starts
  const char* wanted;
  PixelRect chosen;
  bool randr = true;
};

class MonitorChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MonitorChoice, PlaysOnTheMonitorTheDesktopWouldChoose) {
  const ChoiceCase& c = GetParam();
  XvfbServer server(MonitorsServer(c.randr));
  DesktopPainter painter(server.display());
  if (!c.monitors.empty()) SetMonitors(painter.display(), c.monitors);
  X11Screen screen({.displayName = server.display().c_str(), .monitor = c.wanted});
  EXPECT_EQ(Text(screen.monitorArea()), Text(c.chosen));
  EXPECT_EQ(screen.size(), (PixelSize{c.chosen.w, c.chosen.h}));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MonitorChoice,
    ::testing::Values(
        ChoiceCase{"OneMonitorTheWholeRoot", {}, nullptr, kWholeRoot},
        ChoiceCase{"NoRandRTheWholeRoot", {}, nullptr, kWholeRoot, false},
        ChoiceCase{"ThePrimaryWhereverItIs",
                   {{"LEFT", kLeftArea}, {"RIGHT", kRightArea, true}},
                   nullptr,
                   RectOf(kRightArea)},
        ChoiceCase{"NoPrimaryTheOneAtTheTopLeft",
                   {{"RIGHT", kRightArea}, {"LEFT", kLeftArea}},
                   nullptr,
                   RectOf(kLeftArea)},
        ChoiceCase{"NoneAtTheTopLeftTheWholeRoot",
                   {{"MIDDLE", {40, 20, 200, 200}}, {"RIGHT", kRightArea}},
                   nullptr,
                   kWholeRoot},
        ChoiceCase{"ThePrimaryCutAtTheRootsEdge",
                   {{"LEFT", kLeftArea}, {"WIDE", {250, 0, 300, 100}, true}},
                   nullptr,
                   RectOf(kRightArea)},
        ChoiceCase{"ANamedOneOverThePrimary",
                   {{"LEFT", kLeftArea}, {"RIGHT", kRightArea, true}},
                   "LEFT",
                   RectOf(kLeftArea)},
        ChoiceCase{"ANamedOneThatIsNotAtTheTopLeft",
                   {{"LEFT", kLeftArea}, {"RIGHT", kRightArea}},
                   "RIGHT",
                   RectOf(kRightArea)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MonitorChoiceRefused, ANameNoMonitorHasIsRefusedNamingTheMonitorsThereAre) {
  struct Case {
    const char* name;
    std::vector<TestMonitor> monitors;
    const char* wanted;
    std::string line;  // after "cannot play on X display :N: "
    bool randr = true;
  };
  const Case cases[] = {
      {"an unknown name",
       {{"LEFT", kLeftArea}, {"RIGHT", kRightArea, true}},
       "HDMI-1",
       "there is no monitor named 'HDMI-1'; the monitors are RIGHT, LEFT"},  // the server lists the primary first
      {"names with control characters, the server's and the player's",
       {{"LEFT\x1b[2J", kLeftArea}, {"RIGHT", kRightArea}},
       "\x1b]0;owned\a",
       "there is no monitor named '\\x1b]0;owned\\x07'; the monitors are LEFT\\x1b[2J, RIGHT"},
      {"a name differing in case", {{"LEFT", kLeftArea}, {"RIGHT", kRightArea}}, "left",
       "there is no monitor named 'left'; the monitors are LEFT, RIGHT"},
      {"a monitor wholly off the root",
       {{"LEFT", kLeftArea}, {"AWAY", {kRootWidth, 0, 100, 100}}},
       "AWAY",
       "monitor 'AWAY' lies outside the screen"},
      {"no RandR", {}, "LEFT", "there is no monitor named 'LEFT'; the server lists no monitor", false},
  };
  for (const Case& c : cases) {
    XvfbServer server(MonitorsServer(c.randr));
    DesktopPainter painter(server.display());
    if (!c.monitors.empty()) SetMonitors(painter.display(), c.monitors);
    try {
      X11Screen screen({.displayName = server.display().c_str(), .monitor = c.wanted});
      ADD_FAILURE() << c.name << ": the back end took monitor " << screen.monitorArea().x;
    } catch (const X11ScreenError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot play on X display " + server.display() + ": " + c.line) << c.name;
    }
  }
}

// The right-hand monitor chosen, on a desktop whose boxes straddle the two.
class SecondMonitor : public ::testing::Test {
 protected:
  // Clear of the right monitor's left column at mid-height, where the game
  // takes the sky's colour, and of its centre column, where the figure falls.
  static constexpr Box kAcross{220, 10, 60, 20};  // on both monitors
  static constexpr Box kWindowOnRight{360, 20, 30, 40};
  static constexpr Box kRightGround{250, 80, 150, 20};  // the right monitor's floor

  SecondMonitor() {
    SetMonitors(painter.display(), {{"LEFT", kLeftArea}, {"RIGHT", kRightArea, true}});
    painter.setWallpaper(kSky, {{kAcross, kShadow}, {kRightGround, kGround}, {{0, 280, 250, 20}, kGround}});
    painter.mapWindow(kWindowOnRight, kWindow, {5, 5, 10, 10}, kButton);
  }

  // The screen as it shows now, and the same with the right monitor's part
  // replaced by what `monitor` (in that monitor's coordinates) says.
  Picture withRightMonitor(const Picture& screen, const std::function<Pixel(int, int)>& monitor) {
    Picture expected = screen;
    for (int y = 0; y < kRightArea.h; ++y) {
      for (int x = 0; x < kRightArea.w; ++x) {
        expected[static_cast<std::size_t>(kRightArea.y + y) * kRootWidth + kRightArea.x + x] = monitor(x, y);
      }
    }
    return expected;
  }

  XvfbServer server{MonitorsServer()};
  DesktopPainter painter{server.display()};
};

TEST_F(SecondMonitor, TheCaptureIsTheMonitorsPartOfTheScreen) {
  for (const bool lazy : {true, false}) {
    X11Screen screen({.displayName = server.display().c_str(), .lazyReads = lazy});
    ASSERT_EQ(Text(screen.monitorArea()), Text(RectOf(kRightArea)));
    const std::unique_ptr<ScreenPicture> picture = screen.capture();
    EXPECT_TRUE(SamePicture(ReadPicture(*picture, {0, 0, kRightArea.w, kRightArea.h}),
                            PartOf(painter.readScreen(), kRootWidth, kRightArea), kRightArea.w))
        << (lazy ? "tile by tile" : "all at once");
    // A rectangle off the corner, as the port reads a tile.
    EXPECT_TRUE(SamePicture(ReadPicture(*picture, {40, 10, 30, 50}),
                            PartOf(painter.readScreen(), kRootWidth, {290, 10, 30, 50}), 30));
  }
}

// What the game puts, in the monitor's coordinates: every pixel different
// from its neighbours, restores among them.
Pixel PutPattern(int x, int y) {
  const Pixel colours[] = {kGround, kButton, kWhite | kRestored, kBlack, kWindow, kSky | kRestored};
  return colours[static_cast<unsigned>(x * 7 + y * 3) % 6];
}

// Where the drawing goes: on the root, in an overlay forced without a
// compositor (black where see-through), or in the overlay a compositor shows.
struct Place {
  const char* name;
  ScreenDrawingChoice drawing;
  Compositor compositor;
};

TEST_F(SecondMonitor, PutsLandOnTheMonitorAndNowhereElse) {
  const Place places[] = {
      {"on the root", ScreenDrawingChoice::Root, Compositor::NoCompositor},
      {"in a forced overlay", ScreenDrawingChoice::Overlay, Compositor::NoCompositor},
      {"under xcompmgr", ScreenDrawingChoice::FollowCompositor, Compositor::Xcompmgr},
      {"under picom", ScreenDrawingChoice::FollowCompositor, Compositor::Picom},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    ChildProcess* compositor =
        place.compositor == Compositor::NoCompositor ? nullptr : &StartCompositor(server, place.compositor);
    const Picture before = painter.readScreen();
    {
      X11Screen screen({.displayName = server.display().c_str(), .drawing = place.drawing});
      std::vector<Pixel> pixels;
      for (int y = 0; y < kRightArea.h; ++y) {
        for (int x = 0; x < kRightArea.w; ++x) pixels.push_back(PutPattern(x, y));
      }
      screen.put({0, 0, kRightArea.w, kRightArea.h}, pixels.data());
      screen.endBatch();
      XSync(static_cast<Display*>(screen.display()), False);
      EXPECT_EQ(screen.drawsInOverlay(), place.drawing != ScreenDrawingChoice::Root);
      const Picture expected = withRightMonitor(before, [&](int x, int y) {
        const Pixel p = PutPattern(x, y);
        if ((p & kRestored) == 0 || place.drawing == ScreenDrawingChoice::Root) return p & ~kRestored;
        return compositor != nullptr ? before[static_cast<std::size_t>(kRightArea.y + y) * kRootWidth + kRightArea.x + x]
                                     : kBlack;
      });
      // A compositor shows the overlay at its next repaint.
      WaitFor(std::chrono::seconds(3), [&] { return SamePicture(painter.readScreen(), expected, kRootWidth); });
      EXPECT_TRUE(SamePicture(painter.readScreen(), expected, kRootWidth));
      if (screen.drawsInOverlay()) {
        const std::vector<Window> windows = painter.windowsOfClass("deskdig-overlay");
        ASSERT_EQ(windows.size(), 1u);
        Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(painter.display(), windows[0], &root, &x, &y, &w, &h, &border, &depth);
        EXPECT_EQ(Text({x, y, static_cast<int>(w), static_cast<int>(h)}), Text(RectOf(kRightArea)))
            << "the overlay covers the monitor alone";
      }
    }
    if (compositor != nullptr) compositor->stop();
    // The desktop painted anew for the next place: the root's drawing stays.
    painter.setWallpaper(kSky, {{kAcross, kShadow}, {kRightGround, kGround}, {{0, 280, 250, 20}, kGround}});
  }
}

TEST_F(SecondMonitor, OthersDrawingIsToldInTheMonitorsCoordinatesAndOnlyThere) {
  X11Screen screen({.displayName = server.display().c_str(), .drawing = ScreenDrawingChoice::Root,
                    .fullRedrawBatches = 0});
  Display* own = static_cast<Display*>(screen.display());
  XSync(own, False);
  // The server reports the whole root damaged as the game starts to follow it.
  EXPECT_EQ(screen.drawnByOthers(), (std::vector<PixelRect>{{0, 0, kRightArea.w, kRightArea.h}}));
  const std::vector<Pixel> white(16 * 16, kWhite);
  screen.put({10, 10, 16, 16}, white.data());
  screen.endBatch();
  XSync(own, False);
  for (const PixelRect& r : screen.drawnByOthers()) ADD_FAILURE() << "the game's own drawing: " << Text(r);

  painter.fillRoot({10, 150, 60, 60}, kGround);  // on the left monitor only
  painter.fillRoot({350, 150, 30, 30}, kGround);  // under the right monitor: shown by none
  XSync(own, False);
  EXPECT_TRUE(screen.drawnByOthers().empty()) << "drawing on no part of the monitor";

  const Box across{200, 60, 100, 10};  // the monitor's (0, 60) to (50, 70)
  painter.fillRoot(across, kGround);
  XSync(own, False);
  const std::vector<PixelRect> told = screen.drawnByOthers();
  Picture covered(static_cast<std::size_t>(kRightArea.w) * kRightArea.h, 0);
  for (const PixelRect& r : told) {
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kRightArea.w && r.y + r.h <= kRightArea.h) << Text(r);
    FillRect(covered, kRightArea.w, r.x, r.y, r.w, r.h, 1);
  }
  Picture expected(covered.size(), 0);
  FillRect(expected, kRightArea.w, 0, 60, 50, 10, 1);
  EXPECT_TRUE(SamePicture(covered, expected, kRightArea.w)) << "the part of the fill on the monitor, and only it";
}

TEST_F(SecondMonitor, TheGamePlaysOnTheMonitorAndLeavesTheRestAlone) {
  const Picture before = painter.readScreen();
  X11Screen screen({.displayName = server.display().c_str()});
  X11Game session(screen);
  session.start();
  session.tick(60);
  session.sync();
  // It fell from the top centre of the monitor onto the monitor's floor.
  EXPECT_EQ(game.screenWidth, kRightArea.w);
  EXPECT_EQ(game.screenHeight, kRightArea.h);
  EXPECT_EQ(game.playerX, kRightArea.w / 2);
  EXPECT_EQ(game.playerY, kRightGround.y - kFigureHeight);
  const Picture shown = painter.readScreen();
  EXPECT_TRUE(MatchesPicture(shown, kRootWidth, [&](int x, int y) -> std::optional<Pixel> {
    if (kRightArea.contains(x, y)) return std::nullopt;
    return before[static_cast<std::size_t>(y) * kRootWidth + x];
  })) << "nothing of the game off the monitor";
  int white = 0;
  for (int y = 0; y < kFigureHeight; ++y) {
    for (int x = 0; x < kFigureWidth; ++x) {
      white += shown[static_cast<std::size_t>(kRightArea.y + game.playerY + y) * kRootWidth + kRightArea.x +
                     game.playerX + x] == kWhite;
    }
  }
  EXPECT_GT(white, 10) << "the figure shows where it stands, on the monitor";
}

}  // namespace
}  // namespace deskdig::testing
