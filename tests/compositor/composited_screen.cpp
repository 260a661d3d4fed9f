/*
 * Builds a test desktop in a fixed order: an Xvfb server whose screen lives in a file of the
 * temporary directory, a reader of that file, a painter connection, the wallpaper and one window,
 * then an optional compositor. The waiting methods poll that file against an expected picture, and
 * repaintEverything reuses them to force a full repaint. The compositor pointer is the only state
 * shared between starting and stopping.
 */
#include "composited_screen.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace deskdig::testing {

CompositedScreen::CompositedScreen(Compositor compositor, int depth) {
  XvfbOptions options = DesktopServer(depth);
  // With -fbdir, Xvfb keeps its screen in the directory as Xvfb_screen0, which is why the
  // framebuffer is opened only after the server has started.
  options.extraArguments = {"-fbdir", directory_.path()};
  server_ = std::make_unique<XvfbServer>(options);
  framebuffer_ = std::make_unique<Framebuffer>(directory_.path() + "/Xvfb_screen0");
  painter_ = std::make_unique<DesktopPainter>(server_->display());
  PaintTestWallpaper(*painter_);
  window_ = mapSelfRepaintingWindow();
  if (compositor != Compositor::NoCompositor) startCompositor(compositor);
  // Fails by throwing, since a constructor has no AssertionResult to hand back.
  const ::testing::AssertionResult painted = waitUntilShownSteadily(ComposedDesktopColourAt, 300ms);
  if (!painted) throw std::runtime_error(std::string("the desktop does not show as painted: ") + painted.message());
}

Window CompositedScreen::mapSelfRepaintingWindow() {
  // The button is part of the window's background, so the server paints it again
  // whenever the window is exposed: when a compositor starts or stops, or a
  // window over it goes, the window shows it as a real program's would.
  Display* d = painter_->display();
  const Window root = DefaultRootWindow(d);
  // The pixmap takes the screen's default depth so that it fits a window created with
  // CopyFromParent depth.
  const Pixmap background = XCreatePixmap(d, root, kWindowBox.w, kWindowBox.h,
                                          static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
  const GC gc = XCreateGC(d, background, 0, nullptr);
  XSetForeground(d, gc, painter_->pixelOf(kWindow));
  XFillRectangle(d, background, gc, 0, 0, kWindowBox.w, kWindowBox.h);
  XSetForeground(d, gc, painter_->pixelOf(kButton));
  XFillRectangle(d, background, gc, kButtonInWindow.x, kButtonInWindow.y, kButtonInWindow.w, kButtonInWindow.h);
  XFreeGC(d, gc);
  XSetWindowAttributes attributes{};
  // Override-redirect keeps any window manager from moving or decorating the window.
  attributes.override_redirect = True;
  attributes.background_pixmap = background;
  const Window window = XCreateWindow(d, root, kWindowBox.x, kWindowBox.y, kWindowBox.w, kWindowBox.h, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap,
                                      &attributes);
  // The window holds the background itself, so the pixmap can be freed at once.
  XFreePixmap(d, background);
  XMapWindow(d, window);
  // The window is mapped on the server before its id is returned.
  XSync(d, False);
  return window;
}

std::string CompositedScreen::compositorLog() const { return ReadFile(directory_.path() + "/compositor.log"); }

void CompositedScreen::startCompositor(Compositor compositor) {
  compositor_ = &StartCompositor(*server_, compositor, directory_.path() + "/compositor.log");
}

void CompositedScreen::stopCompositor() {
  // Does nothing when no compositor was started here or it was already stopped.
  if (compositor_ == nullptr) return;
  compositor_->stop();
  compositor_ = nullptr;
  // Stopping the process does not by itself guarantee that the selection is released; without this
  // wait, the next step could still see a compositor running.
  if (!WaitFor(5s, [&] { return !CompositorRuns(display()); })) {
    throw std::runtime_error("the compositor's selection outlived it on " + display());
  }
}

::testing::AssertionResult CompositedScreen::waitUntilShown(const std::function<Pixel(int, int)>& expected,
                                                            std::chrono::milliseconds deadline) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  // WaitFor's own result is ignored: `result` keeps the last comparison, so on timeout it carries
  // the message about where the picture differs.
  WaitFor(deadline, [&] {
    result = MatchesPicture(shown(), kDesktopWidth, [&](int x, int y) -> std::optional<Pixel> {
      const Pixel wanted = expected(x, y);
      if (wanted == kAnyPixel) return std::nullopt;
      return wanted;
    });
    return static_cast<bool>(result);
  });
  return result;
}

::testing::AssertionResult CompositedScreen::waitUntilShownSteadily(const std::function<Pixel(int, int)>& expected,
                                                                    std::chrono::milliseconds steady,
                                                                    std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    ::testing::AssertionResult shownNow = waitUntilShown(expected, std::max(left, 0ms));
    if (!shownNow) return shownNow;
    // Still shown at every look until `steady` has passed?
    bool stayed = true;
    WaitFor(steady, [&] {
      // A 0 ms deadline makes a single comparison, and the first mismatch ends the steady wait
      // early.
      stayed = static_cast<bool>(waitUntilShown(expected, 0ms));
      return !stayed;
    });
    if (stayed) return ::testing::AssertionSuccess();
    // A mismatch within `steady` starts the whole wait over, until the overall deadline.
    if (std::chrono::steady_clock::now() >= end) {
      return ::testing::AssertionFailure() << "the screen showed it only now and then within " << deadline.count()
                                           << " ms";
    }
  }
}

void CompositedScreen::repaintEverything() {
  Display* d = painter_->display();
  const Window cover =
      CreateUnmanagedWindow(d, {0, 0, kDesktopWidth, kDesktopHeight}, BlackPixel(d, DefaultScreen(d)));
  XMapRaised(d, cover);
  XSync(d, False);
  // Only a screen that is entirely black shows that the compositor painted the cover; destroying
  // it then exposes everything beneath.
  const bool covered = WaitFor(5s, [&] {
    const std::vector<Pixel> pixels = shown();
    for (Pixel pixel : pixels) {
      if (pixel != kBlack) return false;
    }
    return true;
  });
  XDestroyWindow(d, cover);
  XSync(d, False);
  if (!covered) {
    int black = 0;
    // The count of black pixels tells a cover never painted (few) from one painted in part.
    for (Pixel pixel : shown()) black += pixel == kBlack;
    throw std::runtime_error("a window over the whole screen did not show (" + std::to_string(black) +
                             " pixels black); the compositor's output: " + compositorLog());
  }
}

}  // namespace deskdig::testing
