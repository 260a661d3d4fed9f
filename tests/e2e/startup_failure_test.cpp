// What the program does when it cannot start: no display, a display that
// refuses it, a screen it cannot play on. Always one line on the error output
// and a non-zero exit; an error box, titled with the program's name, wherever
// a display can show one.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "game_session.h"
#include "scoped_environment.h"
#include "x_connection.h"

namespace deskdig::testing {
namespace {

// Without a usable display there is no Qt and nothing else writes: the error
// output is exactly one line.
void ExpectOneLineNaming(const Program& program, const std::string& cause) {
  const std::string errors = program.errorOutput();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind("deskdig: ", 0), 0u) << errors;
  EXPECT_NE(errors.find(cause), std::string::npos) << errors;
}

TEST(E2EStartupFailure, WithoutDisplaySaysSoAndExitsWithOne) {
  Program program(nullptr, {.withoutDisplay = true});
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
  ExpectOneLineNaming(program, "DISPLAY");
}

TEST(E2EStartupFailure, DisplayWithNoServerSaysSoAndExitsWithOne) {
  // Far above the numbers the test servers take (each the lowest free one), so
  // no server of a test running beside this one can start there meanwhile.
  int number = 4000 + static_cast<int>(getpid() % 1000);
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  const std::string display = ":" + std::to_string(number);
  Program program(nullptr, {.environment = {{"DISPLAY", display}}});
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
  ExpectOneLineNaming(program, display);
}

// Writes an X authority file with one cookie for any display.
void WriteCookieFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  auto counted = [&](const std::string& text) {
    out.put(static_cast<char>(text.size() >> 8)).put(static_cast<char>(text.size() & 0xff)) << text;
  };
  out.put('\xff').put('\xff');  // FamilyWild
  counted("");
  counted("");
  counted("MIT-MAGIC-COOKIE-1");
  counted("0123456789abcdef");
}

TEST(E2EStartupFailure, DisplayRefusingTheConnectionSaysSoAndExitsWithOne) {
  // The server wants the cookie; the test has it, the program does not.
  const TemporaryFile cookies("/tmp/deskdig-e2e-auth-XXXXXX");
  WriteCookieFile(cookies.path());
  const ScopedEnvironmentVariable authority("XAUTHORITY", cookies.path().c_str());
  XvfbServer server({.width = 64, .height = 64, .extraArguments = {"-auth", cookies.path()}});
  Program program(&server, {.environment = {{"XAUTHORITY", "/nonexistent"}}});
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
  ExpectOneLineNaming(program, server.display());
}

// A WAYLAND_DISPLAY the library cannot even make a socket address of (longer
// than a socket path may be, or relative with no XDG_RUNTIME_DIR to put it in):
// the program's line alone, not the library's before it.
struct UnreachableWayland {
  const char* name;
  std::vector<std::string> environment;  // for env(1): -u NAME, NAME=VALUE
};

void PrintTo(const UnreachableWayland& place, std::ostream* out) { *out << place.name; }

class UnreachableWaylandTest : public ::testing::TestWithParam<UnreachableWayland> {};

TEST_P(UnreachableWaylandTest, IsToldInTheProgramsOneLine) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's Wayland screen";
  const TemporaryDirectory runtime("/tmp/deskdig-e2e-runtime-XXXXXX");
  Program::Launch launch{.environment = {{"XDG_RUNTIME_DIR", runtime.path()}}, .withoutDisplay = true};
  launch.wrapper = {"env"};
  launch.wrapper.insert(launch.wrapper.end(), GetParam().environment.begin(), GetParam().environment.end());
  Program program(nullptr, launch);
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
  ExpectOneLineNaming(program, "cannot connect to a Wayland compositor at WAYLAND_DISPLAY=");
}

const std::string kLongName(300, 'w');

INSTANTIATE_TEST_SUITE_P(
    E2E, UnreachableWaylandTest,
    ::testing::Values(
        UnreachableWayland{"LongerThanASocketPath", {"WAYLAND_DISPLAY=" + kLongName}},
        UnreachableWayland{"AbsoluteAndLongerThanASocketPath", {"WAYLAND_DISPLAY=/tmp/" + kLongName}},
        UnreachableWayland{"LongerThanASocketPathWithoutRuntimeDirectory",
                           {"-u", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY=" + kLongName}}),
    [](const auto& test) { return std::string(test.param.name); });

struct UnusableScreen {
  const char* name;
  XvfbOptions server;
  const char* cause;  // in the message
};

void PrintTo(const UnusableScreen& screen, std::ostream* out) { *out << screen.name; }

std::string ScreenName(const ::testing::TestParamInfo<UnusableScreen>& param) { return param.param.name; }

// An Xvfb with the screen asked for, or none (and why not) where Xvfb cannot make it.
std::unique_ptr<XvfbServer> ServerOffering(const XvfbOptions& options, std::string& whyNot) {
  try {
    return std::make_unique<XvfbServer>(options);
  } catch (const std::exception& e) {
    whyNot = e.what();
    return nullptr;
  }
}

class UnusableScreenTest : public ::testing::TestWithParam<UnusableScreen> {};

// The display works, the screen does not: the message goes to the error
// output and into a box; closing the box ends the program with 1.
TEST_P(UnusableScreenTest, ShowsTheErrorBoxThenExitsWithOne) {
  std::string whyNot;
  const std::unique_ptr<XvfbServer> server = ServerOffering(GetParam().server, whyNot);
  if (!server) GTEST_SKIP() << "Xvfb does not offer this screen: " << whyNot;
  XClient x(server->display());
  Program program(server.get(), {});

  std::optional<Window> box;
  ASSERT_TRUE(WaitFor(10s, [&] {
    box = x.findWindow([](const std::string& title) { return title == "deskdig"; });
    return box.has_value() || !program.running();
  }) && box) << "no box titled \"deskdig\"; error output: " << program.errorOutput();

  const std::vector<std::string> lines = OwnLines(program.errorOutput());
  ASSERT_EQ(lines.size(), 1u) << program.errorOutput();
  EXPECT_NE(lines[0].find(GetParam().cause), std::string::npos) << lines[0];
  EXPECT_TRUE(program.running()) << "the program ended while its box was up";

  x.focus(*box);
  ASSERT_TRUE(WaitFor(3s, [&] { return x.hasFocus(*box); }));
  x.tap(XK_Return);
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
}

INSTANTIATE_TEST_SUITE_P(E2E, UnusableScreenTest,
                         ::testing::Values(UnusableScreen{"TooSmall", {.width = 12, .height = 600}, "12x600"}),
                         ScreenName);

class UnpaintableScreenTest : public ::testing::TestWithParam<UnusableScreen> {};

// The toolkit can paint no window on 8 bits a pixel, an error box included:
// the line alone, and the program ends at once with 1.
TEST_P(UnpaintableScreenTest, TellsInOneLineAndExitsWithOneAtOnce) {
  std::string whyNot;
  const std::unique_ptr<XvfbServer> server = ServerOffering(GetParam().server, whyNot);
  if (!server) GTEST_SKIP() << "Xvfb does not offer this screen: " << whyNot;
  Program program(server.get(), {});
  ASSERT_TRUE(program.waitForExitWith(1, 5s));
  const std::vector<std::string> lines = OwnLines(program.errorOutput());
  ASSERT_EQ(lines.size(), 1u) << program.errorOutput();
  EXPECT_NE(lines[0].find(GetParam().cause), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    E2E, UnpaintableScreenTest,
    ::testing::Values(UnusableScreen{"EightBitPseudoColor", {.width = 320, .height = 200, .depth = 8}, "TrueColor"},
                      UnusableScreen{"EightBitTrueColor",
                                     {.width = 320, .height = 200, .depth = 8, .extraArguments = {"-cc", "4"}},
                                     "8 bits per pixel"}),
    ScreenName);

}  // namespace
}  // namespace deskdig::testing

namespace deskdig::testing {
namespace {

// A server that takes one more client, not two: the screen's connection gets
// in, the window's does not. One line of the program's own, exit 1, no abort.
TEST(E2EStartupFailure, AServerFullBeforeTheWindowConnectsSaysSoAndExitsWithOne) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's window connection";
  XvfbServer server({.width = 320, .height = 200, .extraArguments = {"-maxclients", "64"}});
  std::vector<std::unique_ptr<XConnection>> clients;
  for (int i = 0; i < 200; ++i) {
    try {
      clients.push_back(std::make_unique<XConnection>(server.display(), "the test"));
    } catch (const std::runtime_error&) {
      break;
    }
  }
  ASSERT_FALSE(clients.empty());
  clients.pop_back();  // one place left
  Program program(&server, {});
  EXPECT_TRUE(program.waitForExitWith(1, 10s));
  EXPECT_EQ(OwnLines(program.errorOutput()),
            std::vector<std::string>{"deskdig: the game window cannot connect to X display " + server.display() +
                                     " (it may take no more clients)"});
}

}  // namespace
}  // namespace deskdig::testing
