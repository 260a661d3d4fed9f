// Text that came from outside the program (an argument, an environment
// variable, an X server's, a compositor's or a portal's message) as it may be
// shown on a terminal or in a box: a terminal obeys control characters (ESC
// starts a sequence that can clear the screen or set its title, BEL rings, and
// the C1 controls U+0080..U+009F, such as CSI, act as ESC sequences do), so
// every C0 control, DEL, C1 control and byte that is not UTF-8 is shown as
// \xNN, one escape a byte. Valid UTF-8 stays as it is: a display name in any
// script stays readable. A backslash is left alone, so escaping again changes
// nothing: the sinks escape once more, as a last line of defence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deskdig {

// How a line break (LF, CR) is shown: escaped like any control, or as a space,
// where a sink folds a message of ours onto its one line.
enum class LineBreaks { Escaped, AsSpaces };

std::string Printable(std::string_view text, LineBreaks breaks = LineBreaks::Escaped);

// The same into `out`, for a caller that may not allocate (a signal handler,
// the fatal end): as much of `text` as fits in `room` bytes, never cutting a
// character or an escape in two. Returns the bytes written; async-signal-safe.
std::size_t PrintableInto(std::string_view text, char* out, std::size_t room,
                          LineBreaks breaks = LineBreaks::Escaped) noexcept;

}  // namespace deskdig
