// The two options that answer and leave, and anything else on the command
// line: none of them needs a display.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_session.h"

namespace deskdig::testing {
namespace {

struct Invocation {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string output;  // expected start of the standard output
  std::string error;   // expected start of the error output, one line
};

void PrintTo(const Invocation& call, std::ostream* out) { *out << call.name; }

std::string InvocationName(const ::testing::TestParamInfo<Invocation>& param) { return param.param.name; }

class CommandLine : public ::testing::TestWithParam<Invocation> {};

TEST_P(CommandLine, AnswersAndLeaves) {
  const Invocation& call = GetParam();
  Program program(nullptr, {.arguments = call.arguments, .withoutDisplay = true});
  EXPECT_TRUE(program.waitForExitWith(call.exitCode, 10s));
  const std::string output = program.output(), errors = program.errorOutput();
  EXPECT_EQ(output.rfind(call.output, 0), 0u) << output;
  if (call.error.empty()) {
    EXPECT_EQ(errors, "");
  } else {
    EXPECT_EQ(errors.rfind(call.error, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(output, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    E2E, CommandLine,
    ::testing::Values(
        Invocation{"Help", {"--help"}, 0, "Usage: deskdig", ""},
        Invocation{"ShortHelp", {"-h"}, 0, "Usage: deskdig", ""},
        Invocation{"Version", {"--version"}, 0, "deskdig " DESKDIG_E2E_VERSION "\n", ""},
        Invocation{"UnknownOption", {"--frobnicate"}, 2, "", "deskdig: unknown argument '--frobnicate'"},
        Invocation{"QtOptionIsNoneOfOurs", {"-display", ":0"}, 2, "", "deskdig: unknown argument '-display'"},
        Invocation{"StrayWord", {"play"}, 2, "", "deskdig: unknown argument 'play'"},
        // Printed as it would not act on the terminal (this one would clear it).
        Invocation{"ControlCharacters", {"\x1b[2J\x07"}, 2, "", "deskdig: unknown argument '\\x1b[2J\\x07'"}),
    InvocationName);

// An answer that cannot be written is no answer: the failure is told and the
// status is not 0.
TEST(E2ECommandLine, AnAnswerThatCannotBeWrittenFails) {
  if (!TestsThisBuild()) GTEST_SKIP() << "the Linux build's command line";
  for (const char* option : {"--help", "--version"}) {
    Program program(nullptr,
                    {.arguments = {option}, .withoutDisplay = true, .wrapper = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"}});
    EXPECT_TRUE(program.waitForExitWith(1, 10s)) << option;
  }
}

}  // namespace
}  // namespace deskdig::testing
