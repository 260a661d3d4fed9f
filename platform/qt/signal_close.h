// The signals that would end the program and that come from another process or
// from the kernel's limits (SIGHUP when its terminal closes, SIGINT and SIGQUIT
// from the terminal's keys, SIGTERM from kill or a logout, SIGXCPU at
// `ulimit -t`, the timers' and the real-time signals: the list, and why the
// faults are not on it, is in signal_close.cpp) end the game as closing it does: the
// event loop ends, the entry repaints the desktop over what the game drew, and
// the exit status is the conventional 128 + the signal's number.
//
// The handler only notes the signal and wakes the event loop through a pipe;
// everything else happens in the loop. A second signal, while the first is
// still being handled, ends the program at once, as if there were no handler.
//
// The program exits with 128 + the number rather than raising the signal again
// once the desktop is clean: a shell shows the same status either way, but a
// death by SIGQUIT, SIGXCPU or SIGXFSZ would dump a core of a program that
// ended as asked, and a parent would see a death, not an end.
// No Qt header here: the entry, which holds no Qt, includes this.
#pragma once

#include <functional>

class QObject;

namespace deskdig::qt {

// From now on those signals are caught, those left at their default action: one
// that the program was started with ignored stays ignored, one that already has
// a handler keeps it. `close` runs in the event loop at the first
// chance, also when the signal came before the loop ran; the watch ends with
// `owner`, the signals stay caught.
void CloseOnSignals(QObject& owner, std::function<void()> close);

// The program's exit status: 128 + the caught signal's number when there was
// one, otherwise `status`.
int ExitStatusAfterSignals(int status);

}  // namespace deskdig::qt
