// deskdig holds a picture of the user's whole screen. Nothing of it leaves the
// process except towards the X server it came from: traced with strace while
// it plays, the program writes and sends less than 64 KiB in all anywhere
// else (the picture of this small test screen alone is 250 KiB), and starts no
// other program (no D-Bus launcher or other helper of Qt's).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "files.h"
#include "game_session.h"
#include "trace_summary.h"

namespace deskdig::testing {
namespace {

constexpr long long kLeakLimitBytes = 64 * 1024;

// Whether strace can trace a program here; the reason why not otherwise.
std::string WhyStraceCannotTrace() {
  if (FindProgram("strace").empty()) return "strace is not installed";
  const TemporaryFile log("/tmp/deskdig-e2e-strace-check-XXXXXX");
  ChildProcess check({"strace", "-o", "/dev/null", "true"}, {.outputFile = log.path()});
  const int status = check.wait(10s);
  if (ExitedWith(status, 0)) return {};
  const std::string said = ReadFile(log.path());
  return "strace cannot trace here (" + DescribeStatus(status) + "): " + said.substr(0, said.find('\n'));
}

TEST(E2EPrivacy, NothingOfTheScreenLeavesTheProcessAndNoProgramIsStarted) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the trace is read for the Linux build";
  if (const std::string why = WhyStraceCannotTrace(); !why.empty()) GTEST_SKIP() << why;

  const TemporaryFile traceFile("/tmp/deskdig-e2e-trace-XXXXXX");
  // -yy names every descriptor (sockets by inode), -s 0 leaves the data out,
  // --seccomp-bpf stops the program only at the traced calls. No session bus,
  // as on a plain X session: there libdbus launches one as soon as Qt asks.
  Program::Launch launch{.environment = {{"DBUS_SESSION_BUS_ADDRESS", ""}},
                         .wrapper = {"strace", "-f", "--seccomp-bpf", "-qq", "-yy", "-s", "0", "-e", "signal=none",
                                     "-e", kTracedCalls, "-o", traceFile.path(), "--"}};
  {
    GameSession session(false, launch);
    ASSERT_TRUE(session.waitForWindow());
    const auto landed = session.waitForStandingFigure();
    ASSERT_TRUE(landed);
    // Play a little: walk right, jump (waitUntilKeysHandled), dig.
    {
      HeldKey right(session.x(), XK_Right);
      ASSERT_TRUE(session.waitForFigureToWalkTo(landed->x + 10));
    }
    const auto walked = session.waitForStandingFigure();
    ASSERT_TRUE(walked);
    ASSERT_TRUE(session.waitUntilKeysHandled(*walked));
    {
      HeldKey dig(session.x(), XK_z);
      ASSERT_TRUE(session.waitForDugHole(walked->x - 6));
    }
    session.x().tap(XK_Escape);
    ASSERT_TRUE(session.waitForExit(0));
  }

  const TraceSummary summary = Summarize(traceFile.path(), "/tmp/.X11-unix/X");
  // The trace is the program's: it started it and drew through the display.
  ASSERT_GE(summary.programs, 1) << "the program's own start is not in the trace";
  ASSERT_GE(summary.toDisplay, 4096) << "no X connection found in the trace";

  std::string where;
  for (const auto& [target, bytes] : summary.elsewhere) where += "\n  " + std::to_string(bytes) + " bytes to " + target;
  EXPECT_LT(summary.elsewhereTotal(), kLeakLimitBytes) << "written or sent elsewhere than the display:" << where;
  std::string started;
  for (const std::string& call : summary.started) started += "\n  " + call;
  EXPECT_TRUE(summary.started.empty()) << "the program started other programs:" << started;
}

}  // namespace
}  // namespace deskdig::testing
