// GNOME on Wayland (mutter, as GNOME Shell runs it) offers no overlay above
// every window and no screen read for ordinary programs: the program says so
// in one line that names where it does play, GNOME's own X11 session first,
// and ends with 1 before anything shows, within 2 s.
#include <gtest/gtest.h>

#include <chrono>

#include "headless_mutter.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

TEST(GnomeRefusal, MutterIsRefusedInOneLineNamingWhereItPlays) {
  if (const std::string missing = HeadlessMutter::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  HeadlessMutter mutter;
  const TemporaryFile output("/tmp/deskdig-wayland-e2e-gnome-XXXXXX");
  const auto start = std::chrono::steady_clock::now();
  ChildProcess program({"env", "-u", "DISPLAY", "-u", "DESKDIG_SCREEN", "WAYLAND_DISPLAY=" + mutter.socket(),
                        DESKDIG_E2E_PROGRAM},
                       {.outputFile = output.path()});
  const int status = program.wait(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(ExitedWith(status, 1)) << "ended with " << DescribeStatus(status);
  const std::vector<std::string> lines = Lines(ReadFile(output.path()));
  ASSERT_EQ(lines.size(), 1u) << "not one line: " << ReadFile(output.path());
  const std::string& line = lines.front();
  EXPECT_TRUE(line.starts_with("deskdig: ")) << line;
  EXPECT_NE(line.find("wlr-layer-shell"), std::string::npos) << "does not say what is missing: " << line;
  for (const char* works : {"\"GNOME on Xorg\"", "X11 session", "KDE Plasma", "sway"}) {
    EXPECT_NE(line.find(works), std::string::npos) << "does not name " << works << ": " << line;
  }
}

}  // namespace
}  // namespace deskdig::testing
