/*
 * Turns the arguments into an Arguments record in one left-to-right pass, stopping at the first
 * one it cannot use with Request::Wrong and a reason; TakeEnvironment then fills from the two
 * variables only what the options left unset.
 */
#include "platform/linux/arguments.h"

#include <string_view>

#include "platform/common/printable.h"
#include "platform/common/scale_choice.h"

namespace deskdig {

namespace {

Arguments Wrong(std::string why) {
  return {.request = Request::Wrong, .why = why + " (try 'deskdig --help')"};
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> arguments) {
  Arguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A null argument reads as empty and so ends the parse as unknown.
    const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
    // An option's value follows it, or comes after '=' in the same argument.
    const auto valueOf = [&](std::string_view option) -> std::optional<std::string_view> {
      if (argument == option) {
        if (i + 1 >= arguments.size() || arguments[i + 1] == nullptr) return std::nullopt;
        // Advancing `i` keeps the value from being parsed as an option itself.
        return std::string_view(arguments[++i]);
      }
      // Here the argument is "--scale=3" or the like, so skipping the option and '=' leaves "3";
      // "--scale=" leaves an empty value.
      return argument.substr(option.size() + 1);
    };
    if (argument == "--help" || argument == "-h") {
      parsed.request = Request::Help;
    } else if (argument == "--version") {
      // Help wins whichever order the two come in.
      if (parsed.request != Request::Help) parsed.request = Request::Version;
    } else if (argument == "--scale" || argument.starts_with("--scale=")) {
      const std::optional<std::string_view> value = valueOf("--scale");
      if (!value) return Wrong("--scale needs a number");
      std::string why;
      // A repeated option overwrites the earlier value: the last one given counts.
      parsed.scale = ParseScale(*value, "--scale", why);
      if (!parsed.scale) return Wrong(why);
    } else if (argument == "--output" || argument.starts_with("--output=")) {
      const std::optional<std::string_view> value = valueOf("--output");
      if (!value || value->empty()) return Wrong("--output needs a monitor's name");
      parsed.output = std::string(*value);
    } else {
      return Wrong("unknown argument '" + Printable(argument) + "'");
    }
  }
  return parsed;
}

bool TakeEnvironment(Arguments& arguments, const char* scaleVariable, const char* outputVariable, std::string& why) {
  // A variable set but empty leaves `output` empty, the main monitor.
  if (arguments.output.empty() && outputVariable != nullptr) arguments.output = outputVariable;
  // Set but empty counts as unset, as for the program's other variables.
  if (arguments.scale || scaleVariable == nullptr || *scaleVariable == '\0') return true;
  arguments.scale = ParseScale(scaleVariable, "DESKDIG_SCALE", why);
  return arguments.scale.has_value();
}

}  // namespace deskdig
