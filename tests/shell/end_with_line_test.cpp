// The one-line, once-only end of the process on a fatal path, in a child process
// whose error output the test reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/common/end_with_line.h"

namespace deskdig {
namespace {

struct Ending {
  std::string errorOutput;
  int status = -1;  // the exit status, -1 when the child did not exit
};

// Runs `body` in a child whose error output goes to a pipe; a body that
// returns ends the child with 99, one that hangs is killed after 5 seconds.
Ending RunInChild(const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);
    alarm(5);
    body();
    _exit(99);
  }
  close(fds[1]);
  Ending ending;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) ending.errorOutput.append(buffer, got);
  close(fds[0]);
  int wait = 0;
  waitpid(child, &wait, 0);
  if (WIFEXITED(wait)) ending.status = WEXITSTATUS(wait);
  return ending;
}

TEST(EndWithLine, TwoThreadsAtOnceGiveOneLineAndItsStatus) {
  // A race: run it a few times, so that either thread wins now and then.
  for (int run = 0; run < 20; ++run) {
    const Ending ending = RunInChild([] {
      std::atomic<bool> go{false};
      std::thread first([&] {
        while (!go) {
        }
        EndWithLine(3, "ended by the first");
      });
      std::thread second([&] {
        while (!go) {
        }
        EndWithLine(4, "ended by the second");
      });
      go = true;
      first.join();  // never returns: the process ends first
    });
    if (ending.status == 3) {
      EXPECT_EQ(ending.errorOutput, "deskdig: ended by the first\n") << "run " << run;
    } else {
      EXPECT_EQ(ending.status, 4) << "run " << run;
      EXPECT_EQ(ending.errorOutput, "deskdig: ended by the second\n") << "run " << run;
    }
    if (HasFailure()) break;
  }
}

TEST(EndWithLine, AnotherThreadWaitsWhileTheOwnerFinishes) {
  // As the X11 back end does: its line, then its repaint, then the end, while
  // Qt's thread finds the connection gone too.
  const Ending ending = RunInChild([] {
    SayWhyItEnds("the owner's line");
    std::thread late([] { EndWithLine(4, "a late line"); });
    late.detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EndNow(3);
  });
  EXPECT_EQ(ending.errorOutput, "deskdig: the owner's line\n");
  EXPECT_EQ(ending.status, 3);
}

struct OneThreadCase {
  const char* what;
  std::function<void()> body;
  std::string errorOutput;
  int status;
};

TEST(EndWithLine, TheOwningThreadMayCallAgainButSaysOneLine) {
  const OneThreadCase cases[] = {
      {"the plain end", [] { EndWithLine(1, "lost the connection to X display :5"); },
       "deskdig: lost the connection to X display :5\n", 1},
      {"a report that runs into a lost connection after its line",
       [] {
         SayWhyItEnds("another program closed the game window's connection");
         EndWithLine(1, "lost the connection to X display :5");
       },
       "deskdig: another program closed the game window's connection\n", 1},
      {"a claim before the report, as Qt's warning makes",
       [] {
         ClaimTheEnd();
         EndWithLine(2, "the game window cannot connect");
       },
       "deskdig: the game window cannot connect\n", 2},
      {"an end without a line", [] { EndNow(7); }, "", 7},
      {"a reason of several lines, folded onto one", [] { EndWithLine(1, "two\nlines\r"); }, "deskdig: two lines \n",
       1},
      {"a reason with what a terminal would obey, escaped",
       [] { EndWithLine(1, "lost the connection to X display :5\x1b]0;pwned\x07\xc2\x9b"); },
       "deskdig: lost the connection to X display :5\\x1b]0;pwned\\x07\\xc2\\x9b\n", 1},
  };
  for (const OneThreadCase& c : cases) {
    const Ending ending = RunInChild(c.body);
    EXPECT_EQ(ending.errorOutput, c.errorOutput) << c.what;
    EXPECT_EQ(ending.status, c.status) << c.what;
  }
}

TEST(EndWithLine, ALongReasonIsCutToOneLine) {
  const Ending ending = RunInChild([] { EndWithLine(1, std::string(10000, 'x')); });
  EXPECT_EQ(ending.status, 1);
  ASSERT_GT(ending.errorOutput.size(), 512u);
  EXPECT_EQ(ending.errorOutput.rfind("deskdig: xxx", 0), 0u);
  EXPECT_EQ(ending.errorOutput.find('\n'), ending.errorOutput.size() - 1) << "one line, ended";
}

// Cut between two escapes, never inside one: no stray backslash or half an
// escape before the newline.
TEST(EndWithLine, ALongReasonOfControlsIsCutBetweenEscapes) {
  const Ending ending = RunInChild([] { EndWithLine(1, std::string(10000, '\x1b')); });
  EXPECT_EQ(ending.status, 1);
  const std::string line = ending.errorOutput;
  ASSERT_GT(line.size(), 512u);
  ASSERT_EQ(line.rfind("deskdig: ", 0), 0u);
  const std::string reason = line.substr(9, line.size() - 10);
  EXPECT_EQ(reason.size() % 4, 0u) << line;
  for (std::size_t at = 0; at + 4 <= reason.size(); at += 4) {
    ASSERT_EQ(reason.substr(at, 4), "\\x1b") << "at " << at << " of " << line;
  }
  EXPECT_EQ(line.back(), '\n');
}

}  // namespace
}  // namespace deskdig
