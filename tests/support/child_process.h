// A program a test starts, in its own process group, stopped (with everything it
// started) when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace deskdig::testing {

class ChildProcess {
 public:
  struct Options {
    std::map<std::string, std::string> environment{};  // added to, or replacing, ours
    std::string outputFile = "/dev/null";             // stdout and stderr go here
    int inheritedFd = -1;                             // kept open in the child (e.g. -displayfd)
  };

  ChildProcess() = default;
  // Throws std::runtime_error when the program cannot be started.
  ChildProcess(const std::vector<std::string>& argv, const Options& options);
  ~ChildProcess() { stop(); }
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t pid() const { return pid_; }
  bool running();
  // SIGTERM to the group, SIGKILL after `grace`; returns the wait status (-1 if
  // there was nothing to stop).
  int stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
  // Waits for the program to end on its own; the wait status, or -1 at the deadline.
  int wait(std::chrono::milliseconds deadline);

 private:
  bool reap(int options);

  pid_t pid_ = -1;
  int status_ = -1;
};

// Where `program` would be found on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& program);

// Polls `condition` every few milliseconds until it holds or `deadline` passes.
template <typename Condition>
bool WaitFor(std::chrono::milliseconds deadline, Condition condition);

}  // namespace deskdig::testing

#include <thread>

template <typename Condition>
bool deskdig::testing::WaitFor(std::chrono::milliseconds deadline, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
