// The program started as scripts and launchers start it: with its error output,
// or both outputs, closed, or piped into a program that has already ended; with
// and without XDG_RUNTIME_DIR (without it, the program makes one for Qt for the
// run; leftovers_test.cpp checks that it goes). It plays, and ends as asked, within a few seconds every time: no
// hang in the X protocol, no death by SIGPIPE.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "files.h"
#include "game_session.h"

namespace deskdig::testing {
namespace {

struct Streams {
  const char* name;
  const char* shellCommand;  // runs the program: "$@"
};

constexpr Streams kStreams[] = {
    {"ErrorOutputClosed", "exec \"$@\" 2>&-"},
    {"BothOutputsClosed", "exec \"$@\" >&- 2>&-"},
    {"ErrorOutputIntoAnEndedPipe", "set -o pipefail; \"$@\" 2>&1 | true"},
};

class StandardStreams : public ::testing::TestWithParam<std::tuple<Streams, bool>> {};

TEST_P(StandardStreams, ThePlayStartsAndEndsAsAsked) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's own start-up";
  const auto& [streams, runtimeDirectory] = GetParam();
  TemporaryDirectory runtime("/tmp/deskdig-e2e-runtime-XXXXXX");
  Program::Launch launch;
  if (runtimeDirectory) {
    launch.environment["XDG_RUNTIME_DIR"] = runtime.path();
    launch.wrapper = {"/bin/bash", "-c", streams.shellCommand, "bash"};
  } else {
    launch.wrapper = {"env", "-u", "XDG_RUNTIME_DIR", "/bin/bash", "-c", streams.shellCommand, "bash"};
  }
  GameSession session(false, launch);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(5s), (Point{kStartColumn, kRestRow})) << "the game does not play";
  session.x().tap(XK_Escape);
  EXPECT_TRUE(session.waitForExit(0, 5s));
  EXPECT_TRUE(session.waitForCleanScreen());
}

std::string StreamsName(const ::testing::TestParamInfo<std::tuple<Streams, bool>>& param) {
  return std::string(std::get<0>(param.param).name) +
         (std::get<1>(param.param) ? "_WithRuntimeDirectory" : "_WithoutRuntimeDirectory");
}

void PrintTo(const Streams& streams, std::ostream* out) { *out << streams.name; }

INSTANTIATE_TEST_SUITE_P(E2E, StandardStreams,
                         ::testing::Combine(::testing::ValuesIn(kStreams), ::testing::Values(false, true)), StreamsName);

// Closed by another program (xkill), the window's connection takes the window
// with it; the game's own drawing connection still works, so the desktop is
// repainted through it and the program says what happened.
TEST(E2EHostileEnvironment, AKilledWindowIsToldRepaintsAndEndsWithOne) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's own message";
  GameSession session(false);
  ASSERT_TRUE(session.waitForWindow());
  ASSERT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));
  session.x().killClientOf(session.window());
  EXPECT_TRUE(session.program().waitForExitWith(1, 5s));
  EXPECT_EQ(OwnLines(session.program().errorOutput()),
            std::vector<std::string>{"deskdig: another program closed the game window's connection to X display " +
                                     session.server().display()});
  EXPECT_TRUE(session.waitForCleanScreen()) << "the figure or the goal stayed on the screen";
}

}  // namespace
}  // namespace deskdig::testing
