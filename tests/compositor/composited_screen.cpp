#include "composited_screen.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace deskdig::testing {
namespace {

bool CompositorRuns(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const bool owned = XGetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False)) != None;
  XCloseDisplay(d);
  return owned;
}

std::vector<std::string> CommandOf(CompositorKind compositor) {
  switch (compositor) {
    case CompositorKind::Picom:
      // No fading, no shadows (its defaults), and no configuration file of the user's.
      return {"picom", "--backend", "xrender", "--config", "/dev/null"};
    case CompositorKind::Xcompmgr:
      return {"xcompmgr"};
    case CompositorKind::NoCompositor:
      break;
  }
  return {};
}

}  // namespace

Pixel ComposedDesktopColourAt(int x, int y) {
  if (kButtonBox.contains(x, y)) return kButton;
  if (kWindowBox.contains(x, y)) return kWindow;
  if (kLine.contains(x, y)) return kBlack;
  if (kShadowBox.contains(x, y)) return kShadow;
  if (kGroundBand.contains(x, y)) return kGround;
  return kSky;
}

CompositedScreen::ScratchDirectory::ScratchDirectory() {
  char name[] = "/tmp/deskdig-fb-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a directory for Xvfb's framebuffer");
  path = name;
}

CompositedScreen::ScratchDirectory::~ScratchDirectory() {
  for (const char* file : {"/Xvfb_screen0", "/compositor.log"}) std::remove((path + file).c_str());
  rmdir(path.c_str());
}

CompositedScreen::CompositedScreen(CompositorKind compositor, int depth) {
  XvfbOptions options = DesktopServer(depth);
  options.extraArguments = {"-fbdir", directory_.path};
  server_ = std::make_unique<XvfbServer>(options);
  framebuffer_ = std::make_unique<Framebuffer>(directory_.path + "/Xvfb_screen0");
  painter_ = std::make_unique<DesktopPainter>(server_->display());
  painter_->setWallpaper(kSky, {{kGroundBand, kGround}, {kShadowBox, kShadow}, {kLine, kBlack}});
  window_ = mapSelfRepaintingWindow();
  if (compositor != CompositorKind::NoCompositor) startCompositor(compositor);
  const ::testing::AssertionResult painted = waitUntilShown(ComposedDesktopColourAt);
  if (!painted) throw std::runtime_error(std::string("the desktop does not show as painted: ") + painted.message());
}

Window CompositedScreen::mapSelfRepaintingWindow() {
  // The button is part of the window's background, so the server paints it again
  // whenever the window is exposed: when a compositor starts or stops, or a
  // window over it goes, the window shows it as a real program's would.
  Display* d = painter_->display();
  const Window root = DefaultRootWindow(d);
  const Pixmap background = XCreatePixmap(d, root, kWindowBox.w, kWindowBox.h,
                                          static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
  const GC gc = XCreateGC(d, background, 0, nullptr);
  XSetForeground(d, gc, painter_->pixelOf(kWindow));
  XFillRectangle(d, background, gc, 0, 0, kWindowBox.w, kWindowBox.h);
  XSetForeground(d, gc, painter_->pixelOf(kButton));
  XFillRectangle(d, background, gc, kButtonInWindow.x, kButtonInWindow.y, kButtonInWindow.w, kButtonInWindow.h);
  XFreeGC(d, gc);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixmap = background;
  const Window window = XCreateWindow(d, root, kWindowBox.x, kWindowBox.y, kWindowBox.w, kWindowBox.h, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap,
                                      &attributes);
  XFreePixmap(d, background);
  XMapWindow(d, window);
  XSync(d, False);
  return window;
}

std::string CompositedScreen::compositorLog() const {
  std::ifstream in(directory_.path + "/compositor.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void CompositedScreen::startCompositor(CompositorKind compositor) {
  const std::vector<std::string> command = CommandOf(compositor);
  if (FindProgram(command.front()).empty()) {
    throw std::runtime_error(command.front() + " is not installed (apt-get install " + command.front() + ")");
  }
  compositor_ = &server_->spawn(command, {.outputFile = directory_.path + "/compositor.log"});
  if (!WaitFor(5s, [&] { return CompositorRuns(display()) || !compositor_->running(); }) ||
      !compositor_->running()) {
    throw std::runtime_error(command.front() + " did not start compositing " + display() + ": " + compositorLog());
  }
}

void CompositedScreen::stopCompositor() {
  if (compositor_ == nullptr) return;
  compositor_->stop();
  compositor_ = nullptr;
  if (!WaitFor(5s, [&] { return !CompositorRuns(display()); })) {
    throw std::runtime_error("the compositor's selection outlived it on " + display());
  }
}

::testing::AssertionResult CompositedScreen::waitUntilShown(const std::function<Pixel(int, int)>& expected,
                                                            std::chrono::milliseconds deadline) {
  int wrong = 0, firstX = 0, firstY = 0;
  Pixel seen = 0, wanted = 0;
  const bool shown = WaitFor(deadline, [&] {
    const std::vector<Pixel> pixels = this->shown();
    wrong = 0;
    for (int y = 0; y < kDesktopHeight; ++y) {
      for (int x = 0; x < kDesktopWidth; ++x) {
        const Pixel pixel = pixels[static_cast<std::size_t>(y) * kDesktopWidth + x];
        if (pixel == expected(x, y) || expected(x, y) == kAnyPixel) continue;
        if (wrong++ == 0) firstX = x, firstY = y, seen = pixel, wanted = expected(x, y);
      }
    }
    return wrong == 0;
  });
  if (shown) return ::testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text, "%d pixels shown wrong, the first at (%d, %d): 0x%06x where 0x%06x belongs", wrong,
                firstX, firstY, seen, wanted);
  return ::testing::AssertionFailure() << text;
}

void CompositedScreen::repaintEverything() {
  Display* d = painter_->display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
  const Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, kDesktopWidth, kDesktopHeight, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(d, cover);
  XSync(d, False);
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
    for (Pixel pixel : shown()) black += pixel == kBlack;
    throw std::runtime_error("a window over the whole screen did not show (" + std::to_string(black) +
                             " pixels black); the compositor's output: " + compositorLog());
  }
}

}  // namespace deskdig::testing
