// The last words of a process that cannot go on: "deskdig: <why>" as one line
// on the error output, then the end with a status at once (no destructors, no
// atexit handlers, no stdio), because the toolkit or the connection is in no
// state to be taken down in order.
//
// The fatal paths run where little is allowed (Xlib's lost-connection handler)
// and often twice at once (Qt's event thread and the game's flush both find the
// same connection gone), so this is async-signal-safe (write(2) from a fixed
// buffer, _exit) and lets one thread through: the first to call in owns the
// end, and any other that calls later waits until the process is gone. The
// owning thread may call again (its report runs into a lost connection on the
// way); its first line stays the only one. The line shows control characters
// escaped (platform/common/printable.h), and the end removes the runtime
// directory made for Qt (platform/common/runtime_directory.h), which no
// destructor will.
#pragma once

#include <string_view>

namespace deskdig {

// The line, the status, once: what every fatal path calls.
[[noreturn]] void EndWithLine(int status, std::string_view why) noexcept;

// The same in steps, for a report with something to do between its steps:
// ClaimTheEnd before a report that must not run twice at once, SayWhyItEnds
// before a last repaint (the line goes out even if the repaint hangs), EndNow
// after it. Each claims the end as EndWithLine does.
void ClaimTheEnd() noexcept;
void SayWhyItEnds(std::string_view why) noexcept;
[[noreturn]] void EndNow(int status) noexcept;

}  // namespace deskdig
