/*
 * Picks the scale the game plays at from three sources in turn: a `--scale` argument, then the
 * DESKDIG_SCALE text, then the primary monitor's DPI. The result is a scale, a version request, or
 * a refusal line with its exit status. Every argument is checked before `--version` is honoured,
 * so a bad argument beside `--version` still refuses.
 */
#include "platform/win32/scale_setting.h"

#include <optional>

#include "platform/common/printable.h"
#include "platform/common/scale_choice.h"

namespace deskdig::win32 {
namespace {

constexpr std::string_view kOption = "--scale";
constexpr int kWrongArgument = 2;
constexpr int kWrongVariable = 1;

// A refusal keeps scale 1 and versionAsked false, so callers must test `why` first.
ScaleSetting Refused(std::string why, int status) { return {.scale = 1, .why = std::move(why), .exitStatus = status}; }

}  // namespace

ScaleSetting ChooseScale(std::span<const std::string_view> arguments, const char* variable, unsigned (*primaryDpi)()) {
  std::optional<int> given;
  bool versionAsked = false;
  // Each scale option overwrites `given`, so the last one wins: "--scale 2 --scale=3" plays at 3.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    std::string_view value;
    if (argument == "--version") {
      versionAsked = true;
      continue;
    }
    if (argument == kOption) {
      if (i + 1 == arguments.size()) {
        return Refused("--scale needs a whole number from 1 to " + std::to_string(kLargestScale), kWrongArgument);
      }
      value = arguments[++i];
    } else if (argument.starts_with("--scale=")) {
      // Skips the option name and its '=': "--scale=3" leaves "3", and "--scale=" leaves an empty
      // value for ParseScale to judge.
      value = argument.substr(kOption.size() + 1);
    } else {
      return Refused("unknown argument '" + Printable(argument) + "' (the options are --scale N and --version)",
                     kWrongArgument);
    }
    std::string why;
    given = ParseScale(value, kOption, why);
    if (!given) return Refused(std::move(why), kWrongArgument);
  }
  // The version request outranks any scale, but only once the loop has accepted every argument.
  if (versionAsked) return {.versionAsked = true};
  if (given) return {.scale = *given};
  if (variable != nullptr) {
    std::string why;
    const std::optional<int> set = ParseScale(variable, "DESKDIG_SCALE", why);
    if (!set) return Refused(std::move(why), kWrongVariable);
    return {.scale = *set};
  }
  // Reached only with no option and no variable; 144 DPI hands 1.5 to WholeScale.
  return {.scale = WholeScale(primaryDpi() / 96.0)};
}

}  // namespace deskdig::win32
