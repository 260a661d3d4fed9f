// Where KDE Plasma's screen cannot be read, the program says why in one line
// and ends with 1 at once: KWin offers no wlr-screencopy, so without the
// desktop portal there is no way, and the line names both; with the portal
// asked for by DESKDIG_CAPTURE=portal it names only the missing portal, and
// with screencopy asked for, the missing screencopy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "desktop.h"
#include "headless_kwin.h"
#include "kwin_game.h"

namespace deskdig::testing {
namespace {

struct KwinRefusal {
  const char* name;
  const char* capture;  // DESKDIG_CAPTURE, "" for none
  bool portal;          // the desktop portal runs
  const char* said;
  bool blamesScreencopy;
  friend void PrintTo(const KwinRefusal& value, std::ostream* out) { *out << value.name; }
};

class KwinRefusalTest : public ::testing::TestWithParam<KwinRefusal> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, KwinRefusalTest,
    ::testing::Values(
        KwinRefusal{"NoPortal", "", false,
                    "the compositor offers no wlr-screencopy, and no desktop portal runs on the session bus", true},
        KwinRefusal{"NoPortalWhenAskedFor", "portal", false, "no desktop portal runs on the session bus", false},
        KwinRefusal{"ScreencopyAskedFor", "screencopy", true,
                    "the compositor offers no way to read the screen (wlr-screencopy)", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(KwinRefusalTest, SaysWhyInOneLineAndEndsAtOnce) {
  if (const std::string missing = HeadlessKwin::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  const KwinRefusal& refusal = GetParam();
  std::optional<HeadlessKwin> kwin;
  try {
    kwin.emplace(KwinOptions{.width = kScreenWidth,
                             .height = kScreenHeight,
                             .wallpaper = LaunchPicture(),
                             .screenReader = DESKDIG_KWIN_SCREEN_READ,
                             .portal = refusal.portal});
  } catch (const KwinCannotRun& cannot) {
    GTEST_SKIP() << cannot.what();
  }
  const std::string output = kwin->directory() + "/refusal.out";
  const auto start = std::chrono::steady_clock::now();
  const int status = kwin->run({"env", "DESKDIG_CAPTURE=" + std::string(refusal.capture),
                                kwin->shareWithUser(DESKDIG_E2E_PROGRAM)},
                               output);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(ExitedWith(status, 1)) << "ended with " << DescribeStatus(status);
  EXPECT_LT(took, std::chrono::seconds(2));
  const std::string said = ReadFile(output);
  EXPECT_TRUE(said.starts_with("deskdig: ")) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "not one line: " << said;
  EXPECT_NE(said.find(refusal.said), std::string::npos) << said;
  EXPECT_EQ(said.find("screencopy") != std::string::npos, refusal.blamesScreencopy) << said;
}

}  // namespace
}  // namespace deskdig::testing
