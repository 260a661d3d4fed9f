// Where the screen cannot be read through the desktop portal, the program
// says why in one line and ends with status 1, at once: no session bus, no
// portal on it, a portal that refuses (in its own words too, which are shown
// as text, whatever they hold), a picture of another size than the screen
// (whose file is deleted all the same), and a DESKDIG_CAPTURE it does not
// know.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "headless_sway.h"
#include "portal_run.h"
#include "portal_session.h"
#include "ppm.h"
#include "terminal_text.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 203, kHeight = 151;

enum class Bus { None, Empty, StandIn };

struct RefusalCase {
  const char* name;
  const char* capture;  // DESKDIG_CAPTURE
  Bus bus;
  int response = 0;             // the stand-in's answer
  bool smallPicture = false;    // the stand-in hands over a picture smaller than the screen
  std::string failure{};        // the stand-in fails the call with these words instead
  const char* said = "";        // the line says this
  friend void PrintTo(const RefusalCase& value, std::ostream* out) { *out << value.name; }
};

class PortalRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, PortalRefusalTest,
    ::testing::Values(
        RefusalCase{.name = "NoSessionBus", .capture = "portal", .bus = Bus::None,
                    .said = "the desktop portal cannot be asked: there is no D-Bus session bus"},
        RefusalCase{.name = "NoPortal", .capture = "portal", .bus = Bus::Empty,
                    .said = "no desktop portal runs on the session bus (org.freedesktop.portal.Desktop)"},
        RefusalCase{.name = "Declined", .capture = "portal", .bus = Bus::StandIn, .response = 1,
                    .said = "the screenshot was declined at the desktop portal"},
        RefusalCase{.name = "Refused", .capture = "portal", .bus = Bus::StandIn, .response = 2,
                    .said = "the desktop portal refused the screenshot (response 2)"},
        RefusalCase{.name = "FailedInTheWordsOfATerminalCommand", .capture = "portal", .bus = Bus::StandIn,
                    .failure = std::string("no screenshots here") + kTerminalCommands,
                    .said = "the desktop portal refused the screenshot request: no screenshots here"},
        RefusalCase{.name = "ScaledPicture", .capture = "portal", .bus = Bus::StandIn, .response = 0,
                    .smallPicture = true,
                    .said = "the desktop portal's screenshot is 101x75 pixels, but the screen is 203x151: a scaled "
                            "picture is not pixel-exact"},
        RefusalCase{.name = "UnknownCaptureWay", .capture = "grim", .bus = Bus::Empty,
                    .said = "DESKDIG_CAPTURE is 'grim'; it may be 'screencopy' or 'portal'"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(PortalRefusalTest, SaysWhyInOneLineAndEndsAtOnce) {
  if (const std::string missing = MissingForPortalTests(); !missing.empty()) GTEST_SKIP() << missing;
  const RefusalCase& refusal = GetParam();
  HeadlessSway sway({.width = kWidth, .height = kHeight, .wallpaper = Wallpaper(kWidth, kHeight)});
  std::unique_ptr<PortalSession> portal;
  if (refusal.bus != Bus::None) portal = std::make_unique<PortalSession>(sway);
  const std::string picture = sway.directory() + "/screenshot.ppm";
  if (refusal.bus == Bus::StandIn) {
    std::vector<std::string> standIn = {sway.shareWithUser(DESKDIG_STAND_IN_PORTAL), "screenshot",
                                        std::to_string(refusal.response)};
    if (!refusal.failure.empty()) standIn = {standIn[0], "fail", refusal.failure};
    if (refusal.smallPicture) {
      WritePpm(picture, Wallpaper(101, 75), 101);
      standIn.push_back(picture);
    }
    portal->startStandIn(standIn);
  }

  const std::vector<std::string> program = {"env", "DESKDIG_CAPTURE=" + std::string(refusal.capture),
                                            sway.shareWithUser(DESKDIG_PROGRAM)};
  const Ran ran = RunToEnd(sway, portal != nullptr ? portal->inSession(program) : program);
  ASSERT_TRUE(WIFEXITED(ran.status)) << "status " << ran.status << "; it said: " << ran.output;
  EXPECT_EQ(WEXITSTATUS(ran.status), 1);
  EXPECT_LT(ran.took, 5s);
  EXPECT_TRUE(ran.output.starts_with("deskdig: ")) << ran.output;
  EXPECT_NE(ran.output.find(refusal.said), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find('\n'), ran.output.size() - 1) << "not one line: " << ran.output;
  EXPECT_FALSE(ControlByteIn(ran.output.substr(0, ran.output.size() - 1)).has_value())
      << "a byte a terminal would obey: " << ran.output;
  if (!refusal.failure.empty()) {
    EXPECT_NE(ran.output.find(kTerminalCommandsShown), std::string::npos) << "not shown as text: " << ran.output;
  }
  EXPECT_FALSE(std::filesystem::exists(picture)) << "the portal's file is left";
}

}  // namespace
}  // namespace deskdig::testing
