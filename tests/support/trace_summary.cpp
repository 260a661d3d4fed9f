/*
 * Reads an strace -f -yy trace and totals what the traced processes did. Calls rejoins calls split
 * over two lines, Result takes the number after ") = ", and Summarize sorts each call by its name.
 * A connect to the display socket records that socket's inode, so later bytes on any descriptor
 * for that inode count as display traffic. Exec calls after the first one, fork, vfork and clones
 * without CLONE_THREAD are listed as started. Any other call with a positive result adds its bytes
 * to the display total or to the map entry for its target.
 */
#include "trace_summary.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

namespace deskdig::testing {
namespace {

// One line per call, "<pid> <call>(<args>) = <result>"; a call another thread
// interrupted comes as "<unfinished ...>" and "<... name resumed>", joined by pid.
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
    // More than one space may follow the pid, so the call starts at the first non-space character.
    std::string call = line.substr(line.find_first_not_of(' ', space));
    if (call.ends_with(kUnfinished)) {
      // The head is kept per pid until that pid's resumed line arrives; a second unfinished line
      // from the same pid replaces the first.
      unfinished[pid] = call.substr(0, call.size() - kUnfinished.size());
      continue;
    }
    std::smatch resumed;
    if (std::regex_search(call, resumed, kResumed)) {
      // The head saved for this pid plus the rest of the resumed line makes one call; with no
      // saved head, operator[] supplies an empty string.
      call = unfinished[pid] + resumed.suffix().str();
      unfinished.erase(pid);
    }
    calls.push_back(call);
  }
  return calls;
}

long long Result(const std::string& call) {
  const std::size_t equals = call.rfind(") = ");
  // A call without ") = " counts as -1, so it adds no bytes and is not taken as a successful exec
  // or connect.
  if (equals == std::string::npos) return -1;
  return std::strtoll(call.c_str() + equals + 4, nullptr, 10);
}

}  // namespace

long long TraceSummary::elsewhereTotal() const {
  long long total = 0;
  for (const auto& [where, bytes] : elsewhere) total += bytes;
  return total;
}

TraceSummary Summarize(const std::string& traceFile, const std::string& displaySocket) {
  static const std::regex kCall(R"(^(\w+)\()");
  // The first argument as -yy shows a descriptor: 4<UNIX-STREAM:[402280->402513]>.
  static const std::regex kFd(R"(^\w+\(\d+<(.*?)>, )");
  static const std::regex kSocketInode(R"(^(?:UNIX|TCP|TCPv6)(?:-STREAM)?:\[(\d+))");
  static const std::regex kMessageLength(R"(msg_len=(\d+))");
  const auto socketOf = [](const std::string& fd) {
    std::smatch inode;
    return std::regex_search(fd, inode, kSocketInode) ? inode[1].str() : std::string();
  };

  TraceSummary summary;
  std::set<std::string> displaySockets;  // by inode, which stays right when descriptors are reused
  for (const std::string& call : Calls(traceFile)) {
    std::smatch name, fd;
    if (!std::regex_search(call, name, kCall)) continue;
    const std::string what = name[1];
    const bool hasFd = std::regex_search(call, fd, kFd);
    const long long result = Result(call);
    if (what == "connect") {
      // Only a successful connect whose line mentions the display socket registers that
      // connection's inode.
      if (hasFd && result == 0 && call.find(displaySocket) != std::string::npos) displaySockets.insert(socketOf(fd[1]));
    } else if (what == "execve" || what == "execveat") {
      // The first successful exec is the traced program itself; each later one is recorded, cut to
      // 160 characters.
      if (result == 0 && ++summary.programs > 1) summary.started.push_back(call.substr(0, 160));
    } else if (what == "clone" || what == "clone3") {
      // A thread of the program's own is no other program; its result is a thread id.
      if (call.find("CLONE_THREAD") == std::string::npos) summary.started.push_back(call.substr(0, 160));
    } else if (what == "fork" || what == "vfork") {
      summary.started.push_back(call.substr(0, 160));
    } else if (result > 0) {
      long long bytes = result;
      if (what == "sendmmsg") {  // its result counts messages
        bytes = 0;
        // Adds up every msg_len in the line to get the bytes actually sent.
        for (auto m = std::sregex_iterator(call.begin(), call.end(), kMessageLength); m != std::sregex_iterator(); ++m) {
          bytes += std::stoll((*m)[1]);
        }
      }
      // Without a -yy descriptor, the call text up to its first comma names the target, e.g.
      // "write(5".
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

}  // namespace deskdig::testing
