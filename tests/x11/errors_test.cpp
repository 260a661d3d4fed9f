// Displays the back end cannot use: refused with one clear line, never a crash or
// an exit from inside Xlib.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "desktop_painter.h"
#include "platform/x11/x11_screen.h"
#include "scoped_environment.h"
#include "xvfb_server.h"
#include "xwayland_server.h"

namespace deskdig::testing {
namespace {

const std::string kUnreadable = " (the X server refused to read the root window: BadMatch; XWayland does not allow it)";

// A display number no server here uses: neither its socket nor its lock file exists.
std::string UnusedDisplay() {
  struct stat info;
  for (int n = 7301; n < 8000; ++n) {
    const std::string number = std::to_string(n);
    const bool socket = stat(("/tmp/.X11-unix/X" + number).c_str(), &info) == 0;
    const bool lock = stat(("/tmp/.X" + number + "-lock").c_str(), &info) == 0;
    if (!socket && !lock) return ":" + number;
  }
  return ":7999";
}

// The refusal's message, or "" when the back end took the display.
std::string RefusalOf(const X11Options& options) {
  try {
    X11Screen screen(options);
    return "";
  } catch (const X11ScreenError& error) {
    return error.what();
  }
}

TEST(X11Errors, UnusableDisplaysAreRefusedWithOneClearLine) {
  XvfbServer server({.width = 64, .height = 64});
  XvfbServer paletteServer({.width = 64, .height = 64, .depth = 8});
  DesktopPainter painter(server.display());
  const Window unmapped = painter.unmappedWindow();
  const std::string unused = UnusedDisplay();
  struct Case {
    const char* name;
    const char* displayVariable;
    X11Options options;
    std::string expected;
  };
  const Case cases[] = {
      {"no DISPLAY", nullptr, {}, "cannot open the X display: DISPLAY is not set"},
      {"empty DISPLAY", "", {}, "cannot open the X display: DISPLAY is not set"},
      {"no server there", nullptr, {.displayName = unused.c_str()}, "cannot connect to X display " + unused},
      {"no server at $DISPLAY", unused.c_str(), {}, "cannot connect to X display " + unused},
      // An unmapped window refuses reads with BadMatch, as XWayland's root does.
      {"unreadable root",
       nullptr,
       {.displayName = server.display().c_str(), .readDrawableForTests = unmapped},
       "cannot read the screen of display " + server.display() + kUnreadable},
      {"colour palette",
       nullptr,
       {.displayName = paletteServer.display().c_str()},
       "cannot use X display " + paletteServer.display() + ": its default visual is not TrueColor (depth 8)"},
  };
  for (const Case& c : cases) {
    const ScopedEnvironmentVariable display("DISPLAY", c.displayVariable);
    const std::string refusal = RefusalOf(c.options);
    EXPECT_EQ(refusal, c.expected) << c.name;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << c.name;
  }
  // Nothing was left behind: the same server, read normally, is taken.
  EXPECT_EQ(RefusalOf({.displayName = server.display().c_str()}), "");
  {
    const ScopedEnvironmentVariable display("DISPLAY", server.display().c_str());
    EXPECT_EQ(RefusalOf({}), "") << "DISPLAY names the server when no name is given";
  }
}

TEST(X11Errors, XWaylandIsRefusedWithTheReason) {
  if (const std::string missing = XwaylandServer::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  XwaylandServer xwayland;
  EXPECT_EQ(RefusalOf({.displayName = xwayland.display().c_str()}),
            "cannot read the screen of display " + xwayland.display() + kUnreadable);
}

TEST(X11ErrorsDeathTest, LosingTheServerEndsTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the server the parent started
  XvfbServer server({.width = 64, .height = 64});
  EXPECT_EXIT(
      {
        X11Screen screen({.displayName = server.display().c_str()});
        ::kill(server.pid(), SIGKILL);
        screen.capture();  // waits on the server, which has gone
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "^deskdig: lost the connection to X display " + server.display() + "\n$");
}

}  // namespace
}  // namespace deskdig::testing
