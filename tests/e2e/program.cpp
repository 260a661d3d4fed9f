/*
 * Builds a shell command that appends the program's error output to a temporary file and then
 * execs env, the optional wrapper, the program command and its arguments, so the waited process is
 * the wrapper's or the program's own. Standard output goes to a second file. The environment is
 * cleared of WAYLAND_DISPLAY, and of DISPLAY on request.
 */
#include "program.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "xvfb_server.h"

namespace deskdig::testing {

std::vector<std::string> ProgramCommand() {
  const char* configured = std::getenv("DESKDIG_E2E_COMMAND");
  // An unset or empty variable falls back to the built program; words split on whitespace with no
  // quoting, so a path holding a space becomes two words.
  std::istringstream words(configured != nullptr && *configured != '\0' ? configured : DESKDIG_E2E_PROGRAM);
  std::vector<std::string> command;
  for (std::string word; words >> word;) command.push_back(word);
  return command;
}

std::vector<std::string> OwnLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // find gives npos when no newline is left, and min clamps it so a last line without a newline
    // is still read.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    if (line.rfind("deskdig: ", 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Compares whole commands, so a DESKDIG_E2E_COMMAND equal to the built path also counts as this
// build.
bool TestsThisBuild() { return ProgramCommand() == std::vector<std::string>{DESKDIG_E2E_PROGRAM}; }

Program::Program(XvfbServer* server, const Launch& launch)
    : outputFile_("/tmp/deskdig-e2e-out-XXXXXX"), errorFile_("/tmp/deskdig-e2e-err-XXXXXX") {
  // The shell only sends the error output to its own file and then becomes the
  // program (exec), so the process is the program itself.
  std::vector<std::string> argv = {"/bin/sh", "-c", "err=$1; shift; exec \"$@\" 2>>\"$err\"", "sh",
                                   errorFile_.path()};
  // These are the X11 program's tests, also when run inside a Wayland session.
  argv.insert(argv.end(), {"env", "-u", "WAYLAND_DISPLAY"});
  // These unsets come before the wrapper's words, so a NAME=VALUE word in the wrapper can set the
  // variable again.
  if (launch.withoutDisplay) argv.insert(argv.end(), {"-u", "DISPLAY"});
  argv.insert(argv.end(), launch.wrapper.begin(), launch.wrapper.end());
  for (const std::string& word : ProgramCommand()) argv.push_back(word);
  argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());

  ChildProcess::Options options;
  options.environment = launch.environment;
  options.outputFile = outputFile_.path();
  if (server != nullptr) {
    // The server's spawn holds the process; own_ stays unused then.
    process_ = &server->spawn(argv, options);
  } else {
    own_ = ChildProcess(argv, options);
    process_ = &own_;
  }
}

// Stops the process even when a test failed before waiting for it.
Program::~Program() { process_->stop(); }

int Program::waitForExit(std::chrono::milliseconds deadline) { return process_->wait(deadline); }

::testing::AssertionResult Program::waitForExitWith(int code, std::chrono::milliseconds deadline) {
  const int status = waitForExit(deadline);
  if (ExitedWith(status, code)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected exit " << code << ", got " << DescribeStatus(status)
                                       << "; error output: " << errorOutput();
}

std::string Program::output() const { return ReadFile(outputFile_.path()); }
std::string Program::errorOutput() const { return ReadFile(errorFile_.path()); }

}  // namespace deskdig::testing
