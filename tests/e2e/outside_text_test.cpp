// Environment values the program cannot use are named in its line, but as text:
// a terminal shown the line clears nothing, sets no title and rings no bell,
// whatever the value holds. Each value here makes the start fail; the error
// output holds no control byte but its last newline, and the status is 1.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "game_session.h"
#include "terminal_text.h"

namespace deskdig::testing {
namespace {

struct HostileValue {
  const char* name;
  std::string variable;
  std::string value;                      // kTerminalCommands somewhere in it
  std::vector<std::string> alongside{};  // other variables the case needs, NAME=VALUE
  bool onAServer = false;                 // a display that works: the line goes into a box too
};

void PrintTo(const HostileValue& value, std::ostream* out) { *out << value.name; }

class HostileEnvironmentValue : public ::testing::TestWithParam<HostileValue> {};

INSTANTIATE_TEST_SUITE_P(
    E2E, HostileEnvironmentValue,
    ::testing::Values(
        HostileValue{"DeskdigScreen", "DESKDIG_SCREEN", std::string("way") + kTerminalCommands},
        HostileValue{"DeskdigCapture", "DESKDIG_CAPTURE", std::string("portal") + kTerminalCommands, {"DESKDIG_SCREEN=wayland"}},
        HostileValue{"DeskdigDraw", "DESKDIG_DRAW", std::string("root") + kTerminalCommands, {}, true},
        HostileValue{"WaylandDisplay", "WAYLAND_DISPLAY", std::string("wayland-0") + kTerminalCommands},
        HostileValue{"Display", "DISPLAY", std::string(":0") + kTerminalCommands}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(HostileEnvironmentValue, IsNamedAsTextAndTheStartFails) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's environment";
  const HostileValue& hostile = GetParam();
  // A runtime directory with no compositor in it: a Wayland connection fails
  // for want of the socket, whatever the test's own session has.
  const TemporaryDirectory runtime("/tmp/deskdig-e2e-runtime-XXXXXX");
  Program::Launch launch{.environment = {{"XDG_RUNTIME_DIR", runtime.path()}}};
  // Set by env(1) right before the program: the program's launcher unsets
  // WAYLAND_DISPLAY, and sets DISPLAY on a server's.
  launch.wrapper = {"env"};
  launch.wrapper.insert(launch.wrapper.end(), hostile.alongside.begin(), hostile.alongside.end());
  launch.wrapper.push_back(hostile.variable + "=" + hostile.value);

  std::unique_ptr<XvfbServer> server;
  if (hostile.onAServer) server = std::make_unique<XvfbServer>(XvfbOptions{.width = 64, .height = 64});
  Program program(server.get(), launch);
  if (server) {
    // The box shows the same line; closing it ends the program.
    XClient x(server->display());
    std::optional<Window> box;
    ASSERT_TRUE(WaitFor(10s, [&] {
      box = x.findWindow([](const std::string& title) { return title == "deskdig"; });
      return box.has_value() || !program.running();
    }) && box) << "no box titled \"deskdig\"; error output: " << program.errorOutput();
    x.focus(*box);
    ASSERT_TRUE(WaitFor(3s, [&] { return x.hasFocus(*box); }));
    x.tap(XK_Return);
  }
  EXPECT_TRUE(program.waitForExitWith(1, 10s));

  const std::string errors = program.errorOutput();
  ASSERT_FALSE(errors.empty());
  ASSERT_EQ(errors.back(), '\n') << errors;
  const std::optional<std::size_t> control = ControlByteIn(errors.substr(0, errors.size() - 1));
  EXPECT_FALSE(control.has_value()) << "a byte a terminal obeys at offset " << *control << " of: " << errors;
  const std::vector<std::string> lines = OwnLines(errors);
  ASSERT_EQ(lines.size(), 1u) << errors;
  EXPECT_NE(lines[0].find(kTerminalCommandsShown), std::string::npos) << "the value is not shown escaped: " << lines[0];
}

}  // namespace
}  // namespace deskdig::testing
