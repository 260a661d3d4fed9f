// The scale the game plays at on Windows: `--scale N`, else the variable
// DESKDIG_SCALE, else the primary monitor's DPI over 96 made whole (144 DPI,
// 150%, plays at 2). Plain C++, no Windows names: the entry hands in what it read.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace deskdig::win32 {

struct ScaleSetting {
  int scale = 1;
  // Empty when the game may start; otherwise the one line that says why not,
  // with the exit status: 2 for a wrong argument, 1 for a wrong variable.
  std::string why{};
  int exitStatus = 0;
};

// `arguments` without the program's name; `variable` null when unset.
ScaleSetting ChooseScale(std::span<const std::string_view> arguments, const char* variable, unsigned primaryDpi);

}  // namespace deskdig::win32
