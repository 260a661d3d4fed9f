// deskdig holds a picture of the user's whole screen. Nothing of it leaves the
// process except towards the X server it came from: traced with strace while
// it plays, the program writes and sends less than 64 KiB in all anywhere
// else (the picture of this small test screen alone is 250 KiB), and starts no
// other program (no D-Bus launcher or other helper of Qt's).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "files.h"
#include "game_session.h"

namespace deskdig::testing {
namespace {

constexpr long long kLeakLimitBytes = 64 * 1024;

// The calls that put bytes somewhere else or start a program; connect, to
// know which sockets are the display's.
constexpr char kTracedCalls[] =
    "trace=write,writev,pwrite64,pwritev,pwritev2,sendto,sendmsg,sendmmsg,sendfile,"
    "connect,execve,execveat,fork,vfork,clone,clone3";

struct TraceSummary {
  int programs = 0;                            // execve that succeeded: the program's own is the first
  std::vector<std::string> started;            // execve after it, fork, vfork, and clone without CLONE_THREAD
  long long toDisplay = 0;                     // bytes on the X connections
  std::map<std::string, long long> elsewhere;  // bytes by where they went (strace's name for the fd)
  long long elsewhereTotal() const {
    long long total = 0;
    for (const auto& [where, bytes] : elsewhere) total += bytes;
    return total;
  }
};

// One strace -f -yy line per call, "<pid> <call>(<args>) = <result>"; a call
// that another thread interrupted comes in two lines, "<unfinished ...>" and
// "<... name resumed>", joined here by pid.
std::vector<std::string> Calls(const std::string& traceFile) {
  std::ifstream in(traceFile);
  std::map<std::string, std::string> unfinished;
  std::vector<std::string> calls;
  static const std::string kUnfinished = " <unfinished ...>";
  static const std::regex kResumed(R"(^<\.\.\. \w+ resumed>)");
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string pid = line.substr(0, space);
    std::string call = line.substr(space + 1);
    while (!call.empty() && call.front() == ' ') call.erase(0, 1);
    if (call.size() >= kUnfinished.size() && call.ends_with(kUnfinished)) {
      unfinished[pid] = call.substr(0, call.size() - kUnfinished.size());
      continue;
    }
    std::smatch resumed;
    if (std::regex_search(call, resumed, kResumed)) {
      call = unfinished[pid] + resumed.suffix().str();
      unfinished.erase(pid);
    }
    calls.push_back(call);
  }
  return calls;
}

long long Result(const std::string& call) {
  const std::size_t equals = call.rfind(") = ");
  if (equals == std::string::npos) return -1;
  return std::strtoll(call.c_str() + equals + 4, nullptr, 10);
}

TraceSummary Summarize(const std::vector<std::string>& calls) {
  static const std::regex kCall(R"(^(\w+)\()");
  // The first argument as strace -yy shows a file descriptor: 4<UNIX-STREAM:[402280->402513]>,
  // 1</dev/null<char 1:3>>.
  static const std::regex kFd(R"(^\w+\(\d+<(.*?)>, )");
  static const std::regex kSocketInode(R"(^(?:UNIX|TCP|TCPv6)(?:-STREAM)?:\[(\d+))");
  static const std::regex kMessageLength(R"(msg_len=(\d+))");

  TraceSummary summary;
  std::set<std::string> displaySockets;  // socket inodes, which stay right when fds are reused
  auto socketOf = [](const std::string& fd) {
    std::smatch inode;
    return std::regex_search(fd, inode, kSocketInode) ? inode[1].str() : std::string();
  };
  for (const std::string& call : calls) {
    std::smatch name, fd;
    if (!std::regex_search(call, name, kCall)) continue;
    const std::string what = name[1];
    const bool hasFd = std::regex_search(call, fd, kFd);
    const long long result = Result(call);

    if (what == "connect") {
      if (hasFd && result == 0 && call.find("/tmp/.X11-unix/X") != std::string::npos) {
        displaySockets.insert(socketOf(fd[1]));
      }
    } else if (what == "execve" || what == "execveat") {
      if (result == 0 && ++summary.programs > 1) summary.started.push_back(call.substr(0, 120));
    } else if (what == "fork" || what == "vfork" ||
               ((what == "clone" || what == "clone3") && call.find("CLONE_THREAD") == std::string::npos)) {
      summary.started.push_back(call.substr(0, 120));
    } else if (what == "clone" || what == "clone3") {
      // A thread of the program's own: its result is a thread id, not bytes.
    } else if (result > 0) {  // the rest put bytes somewhere; the result counts them
      long long bytes = result;
      if (what == "sendmmsg") {  // the result counts messages
        bytes = 0;
        for (auto m = std::sregex_iterator(call.begin(), call.end(), kMessageLength); m != std::sregex_iterator();
             ++m) {
          bytes += std::stoll((*m)[1]);
        }
      }
      const std::string target = hasFd ? fd[1].str() : call.substr(0, call.find(','));
      const std::string socket = socketOf(target);
      if (!socket.empty() && displaySockets.contains(socket)) {
        summary.toDisplay += bytes;
      } else {
        summary.elsewhere[target] += bytes;
      }
    }
  }
  return summary;
}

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

  const std::vector<std::string> calls = Calls(traceFile.path());
  const TraceSummary summary = Summarize(calls);
  // The trace is the program's: it started it and drew through the display.
  ASSERT_GE(summary.programs, 1) << "the program's own start is not in the trace";
  ASSERT_GE(summary.toDisplay, 4096) << "no X connection found in the trace of " << calls.size() << " calls";

  std::string where;
  for (const auto& [target, bytes] : summary.elsewhere) where += "\n  " + std::to_string(bytes) + " bytes to " + target;
  EXPECT_LT(summary.elsewhereTotal(), kLeakLimitBytes) << "written or sent elsewhere than the display:" << where;
  std::string started;
  for (const std::string& call : summary.started) started += "\n  " + call;
  EXPECT_TRUE(summary.started.empty()) << "the program started other programs:" << started;
}

}  // namespace
}  // namespace deskdig::testing
