// The X server fixture that these and the end-to-end tests stand on.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <string>
#include <tuple>

#include "x_connection.h"
#include "xvfb_server.h"

namespace deskdig::testing {
namespace {

// Both servers run at once; each, opened by its own display name, must report exactly the size and
// depth it was started with.
TEST(X11XvfbServer, ServersSideBySideHaveTheirOwnDisplaySizeAndDepth) {
  XvfbServer wide({.width = 320, .height = 200, .depth = 24});
  XvfbServer narrow({.width = 100, .height = 300, .depth = 16});
  ASSERT_NE(wide.display(), narrow.display());
  for (auto [server, w, h, depth] : {std::tuple{&wide, 320, 200, 24}, std::tuple{&narrow, 100, 300, 16}}) {
    Display* d = XOpenDisplay(server->display().c_str());
    ASSERT_NE(d, nullptr) << server->display();
    EXPECT_EQ(DisplayWidth(d, DefaultScreen(d)), w);
    EXPECT_EQ(DisplayHeight(d, DefaultScreen(d)), h);
    EXPECT_EQ(DefaultDepth(d, DefaultScreen(d)), depth);
    XCloseDisplay(d);
  }
}

// The server lives only in the inner block, so the checks after it see what its destructor left.
TEST(X11XvfbServer, WindowManagerAndClientsEndWithTheServer) {
  std::string display;
  pid_t client = -1;
  {
    XvfbServer server({.width = 200, .height = 150, .windowManager = true});
    display = server.display();
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    // Under ICCCM, the window manager of screen 0 owns the WM_S0 selection.
    EXPECT_NE(XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)), static_cast<Window>(None)) << "openbox manages";
    XCloseDisplay(d);
    client = server.spawn({"sleep", "60"}).pid();
    ASSERT_GT(client, 0);
  }
  EXPECT_FALSE(AcceptsConnections(display));
  // Signal 0 only tests whether the process exists; a nonzero result means it is gone.
  EXPECT_NE(kill(client, 0), 0) << "the spawned program was stopped";
}

}  // namespace
}  // namespace deskdig::testing
