// The program under test, started the way a user would start it, with its
// standard output and its error output caught in files of their own.
//
// The command comes from DESKDIG_E2E_COMMAND when set (words separated by
// spaces, e.g. "wine64 /path/deskdig.exe"), otherwise the deskdig built here.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "status_line.h"

namespace deskdig::testing {

class XvfbServer;

std::vector<std::string> ProgramCommand();
// Whether the program under test is the deskdig built here (no DESKDIG_E2E_COMMAND).
bool TestsThisBuild();

// The lines of `text` that the program wrote in its own words ("deskdig: ..."),
// leaving out what its libraries print.
std::vector<std::string> OwnLines(const std::string& text);

class Program {
 public:
  struct Launch {
    std::vector<std::string> arguments{};
    std::map<std::string, std::string> environment{};
    bool withoutDisplay = false;  // DISPLAY removed from the environment
    // A command the program runs under (e.g. strace and its options); it
    // gets the program's command line after its own words.
    std::vector<std::string> wrapper{};
  };

  // On `server`'s display, or with no server (then DISPLAY is as inherited
  // unless removed).
  Program(XvfbServer* server, const Launch& launch);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The wait status once it ends, or -1 at the deadline.
  int waitForExit(std::chrono::milliseconds deadline);
  // Waits for it to end with exit code `code` (an exit, not a signal); says
  // how it ended otherwise, with its error output.
  ::testing::AssertionResult waitForExitWith(int code, std::chrono::milliseconds deadline);
  bool running() { return process_->running(); }
  // The program's process (the wrapper's, when it runs under one).
  pid_t pid() const { return process_->pid(); }

  std::string output() const;       // standard output so far
  std::string errorOutput() const;  // error output so far

 private:
  TemporaryFile outputFile_;
  TemporaryFile errorFile_;
  ChildProcess own_;
  ChildProcess* process_;
};

}  // namespace deskdig::testing
