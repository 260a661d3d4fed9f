// A small Xvfb screen for the compositor tests: a desktop painted on it, a
// compositor (picom with its xrender back end, or xcompmgr) started and stopped
// on demand, and its framebuffer read as the user sees it.
//
// The desktop: the wallpaper of the X11 tests (sky, a ground band, a dark box, a
// black line), published as _XROOTPMAP_ID so that compositors paint it, and a
// window with a button in it that the server repaints by itself. Nothing is
// painted straight onto the root: a compositor would hide it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compositors.h"
#include "desktop_painter.h"
#include "files.h"
#include "framebuffer.h"
#include "pictures.h"
#include "test_desktop.h"
#include "xvfb_server.h"

namespace deskdig::testing {

using namespace std::chrono_literals;

struct CompositorCase {
  const char* name;
  Compositor kind;
  int depth = 24;
};
inline constexpr CompositorCase kPicom{"Picom", Compositor::Picom};
inline constexpr CompositorCase kPicomDepth16{"PicomDepth16", Compositor::Picom, 16};
inline constexpr CompositorCase kXcompmgr{"Xcompmgr", Compositor::Xcompmgr};

// In an expected picture: any pixel will do here.
inline constexpr Pixel kAnyPixel = 0xFFFFFFFFu;

// What the desktop shows at a point, as painted: nothing is painted straight
// onto the root, which a compositor would hide.
inline Pixel ComposedDesktopColourAt(int x, int y) { return WindowAndWallpaperColourAt(x, y); }

class CompositedScreen {
 public:
  // Starts Xvfb, paints the desktop, starts the compositor and waits until the
  // screen shows the desktop. Throws std::runtime_error when any of it fails.
  explicit CompositedScreen(Compositor compositor, int depth = 24);
  CompositedScreen(const CompositedScreen&) = delete;
  CompositedScreen& operator=(const CompositedScreen&) = delete;

  const std::string& display() const { return server_->display(); }
  XvfbServer& server() { return *server_; }
  DesktopPainter& painter() { return *painter_; }
  Window desktopWindow() const { return window_; }

  // Waits until the compositor owns the screen's selection.
  void startCompositor(Compositor compositor);
  // Waits until the selection has no owner any more.
  void stopCompositor();
  // What the compositor wrote so far, for failure messages.
  std::string compositorLog() const;

  // What the screen shows now, from the framebuffer.
  std::vector<Pixel> shown() const { return framebuffer_->read(); }
  // Waits until every pixel shown is `expected(x, y)` (or that is kAnyPixel);
  // says where not at the deadline.
  ::testing::AssertionResult waitUntilShown(const std::function<Pixel(int, int)>& expected,
                                            std::chrono::milliseconds deadline = 5s);
  // The same, and then still so for `steady`: a compositor that has just
  // started repaints the screen more than once, and xcompmgr paints the
  // wallpaper before the windows on it, so a picture read during a repaint
  // lacks windows.
  ::testing::AssertionResult waitUntilShownSteadily(const std::function<Pixel(int, int)>& expected,
                                                    std::chrono::milliseconds steady,
                                                    std::chrono::milliseconds deadline = 5s);
  // Has the compositor paint the whole screen anew (without one, every window
  // and the root repaint): a black window is mapped over everything, seen, and
  // taken away again.
  void repaintEverything();

 private:
  Window mapSelfRepaintingWindow();

  // Gone in the reverse order: the painter's connection, the server (and the
  // compositor with it), then the directory with the framebuffer file.
  TemporaryDirectory directory_{"/tmp/deskdig-fb-XXXXXX"};
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<Framebuffer> framebuffer_;
  std::unique_ptr<DesktopPainter> painter_;
  Window window_ = 0;
  ChildProcess* compositor_ = nullptr;
};

}  // namespace deskdig::testing
