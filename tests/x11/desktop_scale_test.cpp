// The desktop's scale as Qt takes it on X11: the Xft.dpi resource that desktops
// set with `xrdb -merge`, over 96, made whole.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>

#include "files.h"
#include "platform/x11/x11_screen.h"
#include "xvfb_server.h"

namespace deskdig::testing {
namespace {

// Runs xrdb on the server's resource database; true when it succeeded.
bool Xrdb(XvfbServer& server, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xrdb", "-nocpp"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const int status = server.spawn(argv).wait(std::chrono::seconds(10));
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DesktopScale, IsTheXftDpiOver96MadeWhole) {
  struct Case {
    std::optional<std::string> resources;  // merged into an empty database; none: no database at all
    int scale;
  };
  const Case cases[] = {
      {"Xft.dpi: 192\n", 2},
      {"Xft.dpi: 144\n", 2},  // 1.5: up to 2
      {"Xft.dpi: 120\n", 1},  // 1.25
      {"Xft.dpi: 288\n", 3},
      {"Xft.dpi: 96\n", 1},
      {std::nullopt, 1},
      {"Xft.antialias: 1\nXcursor.size: 48\n", 1},  // a database without it
      {"Xft.dpi: lots\n", 1},
      {"Xft.dpi: 0\n", 1},
      {"Xft.dpi: -192\n", 1},
      {"*dpi: 192\nXft.dpix: 192\n", 1},  // not the resource Qt reads
      {"Xft.dpi: 10000\n", 8},  // no larger than the game allows
  };
  XvfbServer server({.width = 64, .height = 64});
  for (const Case& c : cases) {
    const std::string shown = c.resources ? *c.resources : "no resources";
    ASSERT_TRUE(Xrdb(server, {"-remove"})) << shown;
    if (c.resources) {
      TemporaryFile file("/tmp/deskdig-resources-XXXXXX");
      std::ofstream(file.path()) << *c.resources;
      ASSERT_TRUE(Xrdb(server, {"-merge", file.path()})) << shown;
    }
    // The database is read when the connection opens, as Qt reads it.
    const X11Screen screen({.displayName = server.display().c_str()});
    EXPECT_EQ(screen.desktopScale(), c.scale) << shown;
  }
}

}  // namespace
}  // namespace deskdig::testing
