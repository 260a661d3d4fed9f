// The real program on a composited desktop (picom with its xrender back end,
// xcompmgr) and, for comparison, on the same desktop without a compositor, under
// openbox: the figure shows where it stands, also after the compositor repaints
// (which wipes whatever is drawn on the root window: the game draws every frame,
// so only a repaint while it is frozen tells the two apart); a click on it
// reaches the window beneath; Esc leaves the screen clean.
//
// The screen is read with XGetImage of the root window. On Xvfb that is the
// framebuffer itself, so under a compositor it is the compositor's picture of
// the screen, not the windows' own contents (tests/compositor compares the two
// pixel for pixel).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game_session.h"

namespace deskdig::testing {
namespace {

struct CompositedCase {
  const char* name;
  Compositor compositor;
};

void PrintTo(const CompositedCase& c, std::ostream* out) { *out << c.name; }

class CompositedPlay : public ::testing::TestWithParam<CompositedCase> {
 protected:
  void SetUp() override {
    if (const char* command = std::getenv("DESKDIG_E2E_COMMAND"); command != nullptr && *command != '\0') {
      GTEST_SKIP() << "drawing under a compositor is the X11 program's; DESKDIG_E2E_COMMAND runs another";
    }
  }
};

// A window the colour of the sky where the figure comes to stand: it changes
// nothing the game sees, and tells where clicks go.
Window MapClickTarget(Display* display, const Box& where, unsigned long sky) {
  const Window window = CreateUnmanagedWindow(display, where, sky, ButtonPressMask);
  XMapRaised(display, window);
  XSync(display, False);
  return window;
}

// Stops a process (SIGSTOP) while it lives, and lets it go on afterwards.
class Frozen {
 public:
  explicit Frozen(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
  ~Frozen() { kill(pid_, SIGCONT); }
  Frozen(const Frozen&) = delete;
  Frozen& operator=(const Frozen&) = delete;

  // Waits until the kernel reports it stopped.
  bool stopped() const {
    return WaitFor(3s, [&] {
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string pidField, name, state;
      stat >> pidField >> name >> state;
      return state == "T";
    });
  }

 private:
  pid_t pid_;
};

// A black window over `box`, seen on the screen, and taken away again: what was
// beneath is painted anew.
void CoverAndUncover(GameSession& session, Display* display, const Box& box) {
  const Window cover = CreateUnmanagedWindow(display, box, BlackPixel(display, DefaultScreen(display)));
  XMapRaised(display, cover);
  XSync(display, False);
  EXPECT_TRUE(session.waitForPixels(box, [](int, int, Pixel p) { return p == kBlack; })) << "the cover did not show";
  XDestroyWindow(display, cover);
  XSync(display, False);
}

TEST_P(CompositedPlay, FigureShowsExactlyTakesNoClicksAndLeavesNothingBehind) {
  GameSession session(true, {}, GetParam().compositor);
  ASSERT_TRUE(session.waitForWindow());
  Display* display = session.x().display();
  const Box under{kStartColumn - 10, kRestRow - 12, kFigureWidth + 20, kFloorTop - (kRestRow - 12)};
  const Window target = MapClickTarget(display, under, DesktopPainter(session.server().display()).pixelOf(kSky));

  const Point standing{kStartColumn, kRestRow};
  ASSERT_EQ(session.waitForStandingFigure(), standing);

  // The focus goes to another window and back: the window manager redraws the
  // game window's frame each time; and the window beneath the figure repaints.
  session.x().focus(target);
  ASSERT_TRUE(WaitFor(3s, [&] { return !session.x().hasFocus(session.window()); }));
  XClearArea(display, target, 0, 0, 0, 0, True);
  session.x().focus(session.window());
  ASSERT_TRUE(WaitFor(3s, [&] { return session.x().hasFocus(session.window()); }));
  XClearArea(display, target, 0, 0, 0, 0, True);
  XSync(display, False);
  EXPECT_EQ(session.waitForStandingFigure(), standing) << "after the focus changed and the screen repainted";

  // The program frozen, so it draws nothing new: a window comes over the figure
  // and goes. A compositor paints the figure back from the game's overlay; on
  // the root it is gone until the next frame draws it again.
  const std::vector<long> pid = session.x().longProperty(session.window(), "_NET_WM_PID");
  ASSERT_EQ(pid.size(), 1u) << "the window has no _NET_WM_PID";
  {
    const Frozen frozen(static_cast<pid_t>(pid.front()));
    ASSERT_TRUE(frozen.stopped());
    CoverAndUncover(session, display, under);
    if (GetParam().compositor == Compositor::NoCompositor) {
      EXPECT_TRUE(session.waitForDesktop(under)) << "the root's own repaint should have taken the figure away";
    } else {
      EXPECT_TRUE(WaitFor(3s, [&] { return session.standingFigure() == standing; }))
          << "the compositor's repaint lost the figure";
    }
  }
  EXPECT_EQ(session.waitForStandingFigure(), standing) << "once the program ran on";

  // A click on a white pixel of the figure lands on the window beneath.
  const ScreenArea figure = session.x().read({standing.x, standing.y, kFigureWidth, kFigureHeight});
  Point white{-1, -1};
  for (int y = standing.y; y < standing.y + kFigureHeight && white.x < 0; ++y) {
    for (int x = standing.x; x < standing.x + kFigureWidth && white.x < 0; ++x) {
      if (figure.at(x, y) == kWhite) white = {x, y};
    }
  }
  ASSERT_GE(white.x, 0) << "no white pixel in the figure's box";
  session.x().click(white.x, white.y);
  bool clicked = false;
  WaitFor(3s, [&] {
    XEvent event;
    while (XCheckWindowEvent(display, target, ButtonPressMask, &event)) {
      clicked |= event.xbutton.x_root == white.x && event.xbutton.y_root == white.y;
    }
    return clicked;
  });
  EXPECT_TRUE(clicked) << "the click on the figure did not reach the window beneath it";

  session.x().focus(session.window());
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen()) << "something of the game stayed on the screen";
}

// In the overlay only what the game changed is opaque: windows opened or moved
// over the places where the figure has been show there, all around the figure.
TEST_P(CompositedPlay, WindowsOpenedOverTheFiguresPathShowAllAroundIt) {
  // On the root the game paints the launch picture back wherever it erases (the
  // goal's blink included), over whatever window lies there now, as it should.
  if (GetParam().compositor == Compositor::NoCompositor) GTEST_SKIP() << "the overlay's rule";
  GameSession session(true, {}, GetParam().compositor);
  ASSERT_TRUE(session.waitForWindow());
  const Point standing{kStartColumn, kRestRow};
  ASSERT_EQ(session.waitForStandingFigure(), standing);
  DesktopPainter painter(session.server().display());
  // The figure shows on top of the window (its pixels that both walking frames
  // share are white, the legs either); everything else is the window.
  const auto windowAroundFigure = [&](const Box& figure) {
    return [figure](int x, int y, Pixel p) {
      if (!figure.contains(x, y)) return p == kWindow;
      const char first = kFigureFrames[0][y - figure.y][x - figure.x];
      const char second = kFigureFrames[1][y - figure.y][x - figure.x];
      if (first == '#' && second == '#') return p == kWhite;
      return p == kWindow || (p == kWhite && (first == '#' || second == '#'));
    };
  };

  // Over the column the figure fell down, and the place it stands.
  const Box fallPath{kStartColumn - 10, kClearOfWindowRow, 30, kFloorTop - kClearOfWindowRow};
  painter.mapWindow(fallPath, kWindow, {0, 0, 0, 0}, kWindow);
  EXPECT_TRUE(session.waitForPixels(fallPath, windowAroundFigure({standing.x, standing.y, kFigureWidth, kFigureHeight})))
      << "the figure's path shows over the window opened since";

  // Over the way it walked.
  {
    HeldKey right(session.x(), XK_Right);
    ASSERT_TRUE(session.waitForFigureToWalkTo(kStartColumn + 30));
  }
  const auto walked = session.waitForStandingFigure();
  ASSERT_TRUE(walked);
  const Box walkPath{kStartColumn - 4, kRestRow - 4, walked->x - kStartColumn + 20, kFigureHeight + 4};
  painter.mapWindow(walkPath, kWindow, {0, 0, 0, 0}, kWindow);
  EXPECT_TRUE(session.waitForPixels(walkPath, windowAroundFigure({walked->x, walked->y, kFigureWidth, kFigureHeight})))
      << "a band of the launch-time desktop shows where the figure walked";
}

// When the compositor stops, what the game changed is carried onto the desktop
// (a hole it dug) and nothing else: no band of the launch-time desktop across
// the game's own window, which the figure fell across.
TEST_P(CompositedPlay, AStoppingCompositorCarriesTheHoleAndNothingElse) {
  if (GetParam().compositor == Compositor::NoCompositor) GTEST_SKIP() << "needs a compositor to stop";
  GameSession session(true, {}, GetParam().compositor);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));
  {
    HeldKey dig(session.x(), XK_x);
    ASSERT_TRUE(session.waitForDugHole(kStartColumn + 6));
  }
  const Box inside = session.x().geometry(session.window());
  const Box band{kStartColumn, inside.y, kFigureWidth, inside.h};
  ASSERT_TRUE(inside.contains(kStartColumn, inside.y)) << "the figure's column does not cross the game's window";
  const ScreenArea before = session.x().read(band);

  ASSERT_TRUE(session.stopCompositor());
  EXPECT_TRUE(session.waitForDugHole(kStartColumn + 6)) << "the hole did not stay";
  // White may be the goal, blinking; anything else must be the window as it was.
  EXPECT_TRUE(session.waitForPixels(band, [&](int x, int y, Pixel p) {
    return p == before.at(x, y) || p == kWhite || before.at(x, y) == kWhite;
  })) << "something was painted over the game's window";

  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
  EXPECT_TRUE(session.waitForCleanScreen());
}

INSTANTIATE_TEST_SUITE_P(
    E2E, CompositedPlay,
    ::testing::Values(CompositedCase{"Picom", Compositor::Picom}, CompositedCase{"Xcompmgr", Compositor::Xcompmgr},
                      CompositedCase{"NoCompositor", Compositor::NoCompositor}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig::testing

namespace deskdig::testing {
namespace {

// The overlay forced where no compositor runs shows black wherever nothing is
// drawn: the program says so on its error output as it starts.
TEST(E2EOverlayForced, WithoutACompositorTheBlackScreenIsTold) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the X11 program's drawing mode";
  GameSession session(false, {.environment = {{"DESKDIG_DRAW", "overlay"}}});
  ASSERT_TRUE(session.waitForWindow());
  EXPECT_EQ(OwnLines(session.program().errorOutput()),
            std::vector<std::string>{
                "deskdig: drawing in an overlay window without a compositor: the screen shows black"});
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0));
}

}  // namespace
}  // namespace deskdig::testing
