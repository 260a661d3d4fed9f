// Where the screen cannot be read through the desktop portal, the program
// says why in one line and ends with status 1, at once: no session bus, no
// portal on it, a portal that refuses (with what it answered, or in its own
// words, which are shown as text, whatever they hold), a picture of another
// size than the screen, a "picture" that is a named pipe or a device (never
// opened in a way that could hang; the pipe deleted like any file of the
// portal's, the device left alone), and a DESKDIG_CAPTURE it does not know.
// With the portal forced, no line blames a missing screencopy: sway has one.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
// What the stand-in names as its picture.
enum class Given { Nothing, SmallPicture, NamedPipe, Device };

struct RefusalCase {
  const char* name;
  const char* capture;  // DESKDIG_CAPTURE
  Bus bus;
  int response = 0;             // the stand-in's answer
  Given given = Given::Nothing;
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
        RefusalCase{.name = "Cancelled", .capture = "portal", .bus = Bus::StandIn, .response = 1,
                    .said = "the desktop portal answered the screenshot request with 'cancelled' (response 1)"},
        RefusalCase{.name = "Other", .capture = "portal", .bus = Bus::StandIn, .response = 2,
                    .said = "the desktop portal answered the screenshot request with 'other' (response 2"},
        RefusalCase{.name = "UndefinedResponse", .capture = "portal", .bus = Bus::StandIn, .response = 7,
                    .said = "the desktop portal answered the screenshot request with response 7, which is not a "
                            "success"},
        RefusalCase{.name = "NamedPipe", .capture = "portal", .bus = Bus::StandIn, .response = 0,
                    .given = Given::NamedPipe, .said = "is a named pipe, not a regular file: deskdig does not read it"},
        RefusalCase{.name = "Device", .capture = "portal", .bus = Bus::StandIn, .response = 0,
                    .given = Given::Device,
                    .said = "the desktop portal's screenshot /dev/null is a character device, not a regular file"},
        RefusalCase{.name = "FailedInTheWordsOfATerminalCommand", .capture = "portal", .bus = Bus::StandIn,
                    .failure = std::string("no screenshots here") + kTerminalCommands,
                    .said = "the desktop portal refused the screenshot request: no screenshots here"},
        RefusalCase{.name = "ScaledPicture", .capture = "portal", .bus = Bus::StandIn, .response = 0,
                    .given = Given::SmallPicture,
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
    if (refusal.given == Given::SmallPicture) WritePpm(picture, Wallpaper(101, 75), 101);
    if (refusal.given == Given::NamedPipe) {
      ASSERT_EQ(mkfifo(picture.c_str(), 0666), 0);
      ASSERT_EQ(chmod(picture.c_str(), 0666), 0);  // whatever the umask: the session's user opens it
    }
    if (refusal.given == Given::Device) standIn.push_back("/dev/null");
    if (refusal.given == Given::SmallPicture || refusal.given == Given::NamedPipe) standIn.push_back(picture);
    portal->startStandIn(standIn);
  }

  const std::vector<std::string> program = {"env", "DESKDIG_CAPTURE=" + std::string(refusal.capture),
                                            sway.shareWithUser(DESKDIG_PROGRAM)};
  const Ran ran = RunToEnd(sway, portal != nullptr ? portal->inSession(program) : program);
  ASSERT_TRUE(WIFEXITED(ran.status)) << "status " << ran.status << "; it said: " << ran.output;
  EXPECT_EQ(WEXITSTATUS(ran.status), 1);
  // Every cause here is there from the start: the line comes within 2 s of it.
  EXPECT_LT(ran.took, 2s);
  EXPECT_TRUE(ran.output.starts_with("deskdig: ")) << ran.output;
  EXPECT_NE(ran.output.find(refusal.said), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find('\n'), ran.output.size() - 1) << "not one line: " << ran.output;
  EXPECT_FALSE(ControlByteIn(ran.output.substr(0, ran.output.size() - 1)).has_value())
      << "a byte a terminal would obey: " << ran.output;
  if (!refusal.failure.empty()) {
    EXPECT_NE(ran.output.find(kTerminalCommandsShown), std::string::npos) << "not shown as text: " << ran.output;
  }
  if (refusal.capture == std::string("portal")) {
    EXPECT_EQ(ran.output.find("screencopy"), std::string::npos) << "blames the screencopy it did not try: " << ran.output;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(picture))) << "the portal's file is left";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")) << "a device named as the picture was removed";
}

}  // namespace
}  // namespace deskdig::testing
