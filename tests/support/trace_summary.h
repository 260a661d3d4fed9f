// What a program did, read from its strace -f -yy trace: the bytes it put
// anywhere, by where they went, and the programs it started.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace deskdig::testing {

// The calls strace is asked to trace: those that put bytes somewhere or
// start a program, and connect, to know which sockets are the display's (the
// X server's or the Wayland compositor's).
inline constexpr char kTracedCalls[] =
    "trace=write,writev,pwrite64,pwritev,pwritev2,sendto,sendmsg,sendmmsg,sendfile,"
    "connect,execve,execveat,fork,vfork,clone,clone3";

struct TraceSummary {
  int programs = 0;                            // execve that succeeded: the program's own is the first
  std::vector<std::string> started;            // execve after it, fork, vfork, clone without CLONE_THREAD
  long long toDisplay = 0;                     // bytes on connections to the display's socket
  std::map<std::string, long long> elsewhere;  // bytes by where they went (strace's name for the fd)
  long long elsewhereTotal() const;
};

// The trace in `traceFile` (strace -f -yy -o), its calls joined where another
// thread cut them in two. A connect whose arguments hold `displaySocket` (a
// path, or the start of one) opens a connection to the display.
TraceSummary Summarize(const std::string& traceFile, const std::string& displaySocket);

}  // namespace deskdig::testing
