// deskdig holds a picture of the user's whole screen. Nothing of it leaves the
// process except towards the compositor it came from: traced with strace while
// it plays, the program writes and sends less than 64 KiB in all anywhere
// else (the picture of this small screen alone is 400 KiB), and starts no other
// program (no D-Bus launcher or other helper of Qt's); threads are its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktop.h"
#include "trace_summary.h"
#include "wayland_game.h"

namespace deskdig::testing {
namespace {

constexpr long long kLeakLimitBytes = 64 * 1024;

// Whether strace can trace a program here; the reason why not otherwise.
std::string WhyStraceCannotTrace() {
  if (FindProgram("strace").empty()) return "strace is not installed";
  const TemporaryFile log("/tmp/deskdig-wayland-e2e-strace-check-XXXXXX");
  ChildProcess check({"strace", "-o", "/dev/null", "true"}, {.outputFile = log.path()});
  const int status = check.wait(10s);
  if (ExitedWith(status, 0)) return {};
  const std::string said = ReadFile(log.path());
  return "strace cannot trace here (" + DescribeStatus(status) + "): " + said.substr(0, said.find('\n'));
}

TEST(WaylandPrivacy, NothingOfTheScreenLeavesTheProcessAndNoProgramIsStarted) {
  if (const std::string missing = WaylandGame::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  if (const std::string why = WhyStraceCannotTrace(); !why.empty()) GTEST_SKIP() << why;

  // strace runs as the session's user, as the program's parent, and writes here.
  const TemporaryDirectory traceDir("/tmp/deskdig-wayland-e2e-trace-XXXXXX");
  chmod(traceDir.path().c_str(), 0777);
  const std::string traceFile = traceDir.path() + "/trace";
  std::string compositorSocket;
  {
    // -yy names every descriptor (sockets by inode, connect's paths), -s 0
    // leaves the data out, --seccomp-bpf stops the program only at the traced calls.
    WaylandGame game({.wrapper = {"strace", "-f", "--seccomp-bpf", "-qq", "-yy", "-s", "0", "-e", "signal=none", "-e",
                                  kTracedCalls, "-o", traceFile, "--"}});
    compositorSocket = game.sway().socket();
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForScene({.figures = {{kStartColumn, kRestRow}}}, 10s));
    // Play a little: walk, dig, quit.
    ASSERT_TRUE(game.type({"-P", "Left", "-s", "400", "-p", "Left", "-P", "z", "-s", "300", "-p", "z"}));
    ASSERT_TRUE(game.type({"-k", "Escape"}));
    const int status = game.waitForExit(10s);
    ASSERT_TRUE(ExitedWith(status, 0)) << DescribeStatus(status) << "; its output: " << game.output();
  }

  const TraceSummary summary = Summarize(traceFile, "\"" + compositorSocket + "\"");
  // The trace is the program's: it started it and drew through the compositor.
  ASSERT_GE(summary.programs, 1) << "the program's own start is not in the trace";
  ASSERT_GE(summary.toDisplay, 1024) << "no connection to " << compositorSocket << " found in the trace";

  std::string where;
  for (const auto& [target, bytes] : summary.elsewhere) where += "\n  " + std::to_string(bytes) + " bytes to " + target;
  EXPECT_LT(summary.elsewhereTotal(), kLeakLimitBytes) << "written or sent elsewhere than the compositor:" << where;
  std::string started;
  for (const std::string& call : summary.started) started += "\n  " + call;
  EXPECT_TRUE(summary.started.empty()) << "the program started other programs:" << started;
}

}  // namespace
}  // namespace deskdig::testing
