// The signals that end a program (SIGHUP when its terminal closes, SIGINT and
// SIGQUIT from the terminal's keys, SIGTERM from kill or a logout, SIGUSR1 and
// SIGUSR2) end the game as closing it does: the event loop ends, the entry repaints the desktop over
// what the game drew, and the exit status is the conventional 128 + the
// signal's number.
//
// The handler only notes the signal and wakes the event loop through a pipe;
// everything else happens in the loop. A second signal, while the first is
// still being handled, ends the program at once, as if there were no handler.
// No Qt header here: the entry, which holds no Qt, includes this.
#pragma once

#include <functional>

class QObject;

namespace deskdig::qt {

// From now on those signals are caught (one that the program was started with
// ignored stays ignored). `close` runs in the event loop at the first
// chance, also when the signal came before the loop ran; the watch ends with
// `owner`, the signals stay caught.
void CloseOnSignals(QObject& owner, std::function<void()> close);

// The program's exit status: 128 + the caught signal's number when there was
// one, otherwise `status`.
int ExitStatusAfterSignals(int status);

}  // namespace deskdig::qt
