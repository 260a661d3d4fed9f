// Which signals end the game's event loop, each in a child process with a loop
// of its own: every one that would otherwise end the program ends the loop,
// and the exit status is 128 + its number; what is not the program's to catch
// keeps its disposition.
#include "platform/qt/signal_close.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace deskdig::qt {
namespace {

std::string Name(int number) {
  if (number >= SIGRTMIN) return "SIGRTMIN+" + std::to_string(number - SIGRTMIN);
  return std::string("SIG") + sigabbrev_np(number);
}

// A child that catches the signals and runs an event loop until one ends it.
// `before` runs in the child first; `report` after the signals are caught,
// its text handed back through `said`.
class LoopInChild {
 public:
  explicit LoopInChild(const std::function<void()>& before = {}, const std::function<std::string()>& report = {}) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
      close(fds[0]);
      if (before) before();
      int argc = 1;
      char name[] = "signal_close_test";
      char* argv[] = {name, nullptr};
      QCoreApplication application(argc, argv);
      CloseOnSignals(application, [] { QCoreApplication::exit(0); });
      // The end of the report (or the empty one) says the signals are caught.
      const std::string text = report ? report() : std::string();
      if (write(fds[1], text.data(), text.size()) < 0) _exit(98);
      close(fds[1]);
      _exit(ExitStatusAfterSignals(QCoreApplication::exec()));
    }
    close(fds[1]);
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    close(fds[0]);
  }
  ~LoopInChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  LoopInChild(const LoopInChild&) = delete;
  LoopInChild& operator=(const LoopInChild&) = delete;

  // Sends `number` as another process would, and waits up to 5 s for the
  // child to end: its wait status, or -1 when it still runs.
  int endWith(int number) {
    kill(pid_, number);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }

  std::string said;

 private:
  pid_t pid_ = -1;
};

std::string Describe(int status) {
  if (status == -1) return "still running after 5 s";
  if (WIFSIGNALED(status)) return std::string("killed by ") + Name(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST(SignalClose, EverySignalThatWouldEndTheProgramEndsTheLoopWith128PlusIt) {
  std::vector<int> numbers = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
  // All the real-time signals the C library leaves to programs, the ends of
  // the range too.
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
  for (const int number : numbers) {
    LoopInChild child;
    const int status = child.endWith(number);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + number)
        << Name(number) << ": " << Describe(status) << ", not exit " << 128 + number;
  }
}

void ProfilersHandler(int) {}

struct LeftAlone {
  int number;
  const char* why;
};

TEST(SignalClose, WhatIsNotTheProgramsToCatchKeepsItsDisposition) {
  const LeftAlone cases[] = {
      // As the program was started, or as a library set it before.
      {SIGINT, "ignored at start, as a shell starts a background job"},
      {SIGALRM, "ignored at start"},
      {SIGPROF, "handled already, as by a preloaded profiler"},
      // Faults: a crash with a core dump, or a sanitizer's report.
      {SIGSEGV, "fault"},
      {SIGBUS, "fault"},
      {SIGILL, "fault"},
      {SIGFPE, "fault"},
      {SIGTRAP, "a debugger's breakpoints"},
      {SIGSYS, "fault"},
      {SIGABRT, "abort(), or kill -ABRT for a core dump"},
      {SIGPIPE, "the entry's to ignore"},
      // They stop the program or are ignored by default: a window resized or
      // a child ended must not end the game, Ctrl+Z must still stop it.
      {SIGTSTP, "stops"},
      {SIGTTIN, "stops"},
      {SIGTTOU, "stops"},
      {SIGCHLD, "ignored by default"},
      {SIGCONT, "ignored by default"},
      {SIGURG, "ignored by default"},
      {SIGWINCH, "ignored by default"},
  };
  // Both run in the child, one before the signals are caught, one after.
  std::vector<struct sigaction> was(std::size(cases));
  const LoopInChild child(
      [&] {
        signal(SIGINT, SIG_IGN);
        signal(SIGALRM, SIG_IGN);
        signal(SIGPROF, &ProfilersHandler);
        for (std::size_t i = 0; i < std::size(cases); ++i) sigaction(cases[i].number, nullptr, &was[i]);
      },
      [&] {
        std::string kept;  // a letter a case
        for (std::size_t i = 0; i < std::size(cases); ++i) {
          struct sigaction now {};
          sigaction(cases[i].number, nullptr, &now);
          kept += now.sa_handler == was[i].sa_handler && now.sa_flags == was[i].sa_flags ? 'y' : 'n';
        }
        return kept;
      });
  ASSERT_EQ(child.said.size(), std::size(cases)) << "the child did not report: " << child.said;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(child.said[i], 'y') << Name(cases[i].number) << " (" << cases[i].why << ") was taken over";
  }
}

}  // namespace
}  // namespace deskdig::qt
