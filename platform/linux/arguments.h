// The Linux program's command line, and the two variables that stand in for its
// options: what to do (play, help, version), the scale to play at and the
// monitor to play on. Read before anything is opened, so that a wrong option is
// refused with nothing drawn.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace deskdig {

enum class Request { Play, Help, Version, Wrong };

struct Arguments {
  Request request = Request::Play;
  std::optional<int> scale{};  // none: the desktop's own
  std::string output{};        // empty: the screen's main monitor
  std::string why{};           // Wrong: one line saying what
};

// The arguments after the program's name. A wrong one ends the parse: `why`
// names it and points at --help.
Arguments ParseArguments(std::span<const char* const> arguments);

// The values of DESKDIG_SCALE and DESKDIG_OUTPUT (null: unset) fill what the
// options left unset. A scale the variable gets wrong: false, and `why` says so.
bool TakeEnvironment(Arguments& arguments, const char* scaleVariable, const char* outputVariable, std::string& why);

}  // namespace deskdig
