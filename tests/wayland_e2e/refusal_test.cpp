// A compositor without wlr-layer-shell and wlr-screencopy (weston) is refused
// in one line that names what is missing, with status 1.
#include <gtest/gtest.h>

#include "headless_weston.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

TEST(WaylandRefusal, WestonIsRefusedInOneLineNamingWhatIsMissing) {
  if (const std::string missing = HeadlessWeston::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  HeadlessWeston weston;
  const TemporaryFile output("/tmp/deskdig-wayland-e2e-refusal-XXXXXX");
  ChildProcess program({"env", "-u", "DISPLAY", "-u", "DESKDIG_SCREEN", "WAYLAND_DISPLAY=" + weston.socket(),
                        DESKDIG_E2E_PROGRAM},
                       {.outputFile = output.path()});
  const int status = program.wait(10s);
  EXPECT_TRUE(ExitedWith(status, 1)) << "ended with " << DescribeStatus(status);
  const std::vector<std::string> lines = Lines(ReadFile(output.path()));
  ASSERT_EQ(lines.size(), 1u) << "not one line: " << ReadFile(output.path());
  EXPECT_TRUE(lines.front().starts_with("deskdig: ")) << lines.front();
  EXPECT_NE(lines.front().find("wlr-layer-shell"), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace deskdig::testing
