// The command line on Windows and the scale the game plays at: `--scale N`,
// else the variable DESKDIG_SCALE, else the primary monitor's DPI over 96 made
// whole (144 DPI, 150%, plays at 2); or `--version`, which plays nothing. Plain
// C++, no Windows names: the entry hands in what it read.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace deskdig::win32 {

struct ScaleSetting {
  int scale = 1;
  // `--version` among arguments that are all right: answer it, play nothing.
  // The variable and the monitor are not looked at then.
  bool versionAsked = false;
  // Empty when the game may start; otherwise the one line that says why not,
  // with the exit status: 2 for a wrong argument, 1 for a wrong variable.
  std::string why{};
  int exitStatus = 0;
};

// `arguments` without the program's name; `variable` null when unset;
// `primaryDpi` asked only when neither the arguments nor the variable say.
ScaleSetting ChooseScale(std::span<const std::string_view> arguments, const char* variable, unsigned (*primaryDpi)());

}  // namespace deskdig::win32
