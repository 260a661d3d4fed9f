// What the tests check of text the program shows on a terminal: no byte in it
// that a terminal would obey rather than show.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace deskdig::testing {

// ESC sequences that clear the screen and set the terminal's title, BEL, and
// CSI as a C1 control in UTF-8 (U+009B), which terminals obey as ESC [: to be
// put where the program takes text from outside.
inline constexpr char kTerminalCommands[] = "\x1b[2J\x1b]0;pwned\x07\xc2\x9b";
// The same as the program shows it.
inline constexpr char kTerminalCommandsShown[] = "\\x1b[2J\\x1b]0;pwned\\x07\\xc2\\x9b";

// The offset of the first byte in `text` that a terminal would obey (a C0
// control, DEL, or a C1 control in UTF-8), if any.
inline std::optional<std::size_t> ControlByteIn(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F)) return at;
  }
  return std::nullopt;
}

}  // namespace deskdig::testing
