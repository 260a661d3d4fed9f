// Nothing of the program stays on disk once it has ended, however it ends:
// also where the session gives it no XDG_RUNTIME_DIR, where Qt would make
// $TMPDIR/runtime-<user> and leave it. The program runs with its TMPDIR and
// HOME in a folder of the test's own, whose listing is the same afterwards.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "game_session.h"

namespace deskdig::testing {
namespace {

// Every path under `folder`, relative to it, in order.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    paths.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

enum class Way { Escape, Terminate, ServerKilled, ErrorBoxClosed };

struct Ending {
  const char* name;
  Way way;
  int status;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class LeftoversTest : public ::testing::TestWithParam<Ending> {};

INSTANTIATE_TEST_SUITE_P(E2E, LeftoversTest,
                         ::testing::Values(Ending{"QuitWithEscape", Way::Escape, 0},
                                           Ending{"Terminated", Way::Terminate, 128 + SIGTERM},
                                           Ending{"ServerKilled", Way::ServerKilled, 1},
                                           Ending{"ErrorBoxClosed", Way::ErrorBoxClosed, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(LeftoversTest, NothingStaysOnDiskWithoutARuntimeDirectory) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's start-up";
  const Ending& ending = GetParam();
  const TemporaryDirectory folder("/tmp/deskdig-e2e-leftovers-XXXXXX");
  const std::string temporary = folder.path() + "/tmp", home = folder.path() + "/home";
  std::filesystem::create_directory(temporary);
  std::filesystem::create_directory(home);
  const std::vector<std::string> before = Listing(folder.path());

  XvfbServer server({.width = kScreenWidth, .height = kScreenHeight});
  Program::Launch launch{.environment = {{"TMPDIR", temporary}, {"HOME", home}},
                         .wrapper = {"env", "-u", "XDG_RUNTIME_DIR"}};
  // A value the X11 screen refuses, in a box.
  if (ending.way == Way::ErrorBoxClosed) launch.wrapper.push_back("DESKDIG_DRAW=nowhere");
  Program program(&server, launch);
  {
    // Closed before the server may go: Xlib would end the test with it.
    XClient x(server.display());
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor(10s, [&] {
      window = x.findWindow([&](const std::string& title) {
        return ending.way == Way::ErrorBoxClosed ? title == "deskdig" : ParseStatus(title).has_value();
      });
      return window.has_value() || !program.running();
    }) && window) << "no window; error output: " << program.errorOutput();
    // Qt has started: its runtime directory has been asked for.
    if (ending.way == Way::Escape || ending.way == Way::ErrorBoxClosed) {
      x.focus(*window);
      ASSERT_TRUE(WaitFor(3s, [&] { return x.hasFocus(*window); }));
      x.tap(ending.way == Way::Escape ? XK_Escape : XK_Return);
    }
  }
  if (ending.way == Way::Terminate) kill(program.pid(), SIGTERM);
  if (ending.way == Way::ServerKilled) server.kill();
  EXPECT_TRUE(program.waitForExitWith(ending.status, 10s));

  EXPECT_EQ(Listing(folder.path()), before) << "error output: " << program.errorOutput();
}

}  // namespace
}  // namespace deskdig::testing
