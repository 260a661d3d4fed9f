// The Linux program's command line and the variables that stand in for its
// options: a wrong one is refused in one line before anything is opened.
#include "platform/linux/arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace deskdig {
namespace {

// Each table row's list holds only options, with no program name in front, and is handed to
// ParseArguments as it stands.
Arguments Parse(std::vector<const char*> arguments) { return ParseArguments(arguments); }

TEST(Arguments, ReadsTheRequestTheScaleAndTheMonitor) {
  // Rows show how requests combine: a repeated --scale keeps the last value (1 then 4 gives 4),
  // and --help or -h wins over --version in either order. With --version the scale is still read,
  // so the second-to-last row keeps 2.
  const struct {
    std::vector<const char*> arguments;
    Request request;
    std::optional<int> scale;
    std::string output;
  } cases[] = {
      {{}, Request::Play, std::nullopt, ""},
      {{"--scale", "2"}, Request::Play, 2, ""},
      {{"--scale=3"}, Request::Play, 3, ""},
      {{"--scale", "1", "--scale", "4"}, Request::Play, 4, ""},
      {{"--output", "HDMI-1"}, Request::Play, std::nullopt, "HDMI-1"},
      {{"--output=DP-2", "--scale=2"}, Request::Play, 2, "DP-2"},
      {{"--version", "--scale", "2"}, Request::Version, 2, ""},
      {{"--version", "-h"}, Request::Help, std::nullopt, ""},
      {{"--help", "--version"}, Request::Help, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const Arguments parsed = Parse(c.arguments);
    // The parser's reason is printed only when the request differs, to show why it refused a row
    // meant to pass.
    EXPECT_EQ(parsed.request, c.request) << parsed.why;
    EXPECT_EQ(parsed.scale, c.scale);
    EXPECT_EQ(parsed.output, c.output);
  }
}

// A refused value is quoted as given, and controls are escaped, so ESC shows as \x1b. An empty
// value after '=' is quoted as ''. A missing value has its own wording. An earlier --help does not
// stop the parse: a later unknown -x still makes the request Wrong.
TEST(Arguments, RefusesAWrongOneInOneLinePointingAtHelp) {
  const struct {
    std::vector<const char*> arguments;
    const char* why;
  } cases[] = {
      {{"--scale", "0"}, "--scale is '0'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{"--scale=99"}, "--scale is '99'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{"--scale", "x"}, "--scale is 'x'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{"--scale="}, "--scale is ''; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{"--scale"}, "--scale needs a number (try 'deskdig --help')"},
      {{"--output"}, "--output needs a monitor's name (try 'deskdig --help')"},
      {{"--output="}, "--output needs a monitor's name (try 'deskdig --help')"},
      {{"--scale", "\x1b[2J"}, "--scale is '\\x1b[2J'; it must be a whole number from 1 to 8 (try 'deskdig --help')"},
      {{"--scales"}, "unknown argument '--scales' (try 'deskdig --help')"},
      {{"--help", "-x"}, "unknown argument '-x' (try 'deskdig --help')"},
  };
  for (const auto& c : cases) {
    const Arguments parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.request, Request::Wrong) << c.why;
    EXPECT_EQ(parsed.why, c.why);
  }
}

// TakeEnvironment fills only what the options left unset. A null or empty variable leaves the
// value unset. The variable's reason names it and carries no pointer to --help, unlike a refused
// option.
TEST(Arguments, VariablesFillWhatTheOptionsLeaveUnset) {
  const struct {
    std::vector<const char*> arguments;
    const char *scaleVariable, *outputVariable;
    std::optional<int> scale;
    std::string output;
    const char* why;  // null: taken
  } cases[] = {
      {{}, nullptr, nullptr, std::nullopt, "", nullptr},
      {{}, "2", "DP-1", 2, "DP-1", nullptr},
      {{}, "", "", std::nullopt, "", nullptr},
      {{"--scale", "3", "--output", "A"}, "2", "B", 3, "A", nullptr},
      {{"--scale", "1"}, "x", nullptr, 1, "", nullptr},  // the option wins; the variable is not read
      {{}, "0", nullptr, std::nullopt, "", "DESKDIG_SCALE is '0'; it must be a whole number from 1 to 8"},
      {{}, "two", nullptr, std::nullopt, "", "DESKDIG_SCALE is 'two'; it must be a whole number from 1 to 8"},
  };
  for (const auto& c : cases) {
    Arguments parsed = Parse(c.arguments);
    std::string why;
    // It returns true exactly when the row expects no reason, and a taken row leaves why empty.
    // With --scale 1 given, the bad "x" is never checked, so the call still succeeds.
    EXPECT_EQ(TakeEnvironment(parsed, c.scaleVariable, c.outputVariable, why), c.why == nullptr) << why;
    EXPECT_EQ(parsed.scale, c.scale);
    EXPECT_EQ(parsed.output, c.output);
    EXPECT_EQ(why, c.why != nullptr ? c.why : "");
  }
}

}  // namespace
}  // namespace deskdig
