#include "platform/qt/signal_close.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <vector>

namespace deskdig::qt {
namespace {

// Every signal whose default action ends the program and that another process,
// or the kernel on behalf of a limit, can send while the game plays: the
// terminal closing (HUP), Ctrl+C and Ctrl+\ (INT, QUIT), kill and logout (TERM),
// the user signals, the timers' and limits' signals (ALRM, VTALRM, PROF; XCPU at
// `ulimit -t`, XFSZ at `ulimit -f`), I/O readiness (IO, also known as POLL), a
// power failure (PWR), the coprocessor's stack fault no kernel sends any more
// (STKFLT), and the real-time signals the C library leaves to programs.
//
// Not here:
// - The faults (SEGV, BUS, ILL, FPE, TRAP, SYS, ABRT). A real one cannot go
//   back to the loop: returning from the handler runs the faulting instruction
//   again, and repainting from inside the handler would mean Xlib calls from a
//   state that has just faulted, perhaps with the connection's lock held. Sent
//   with kill() or sigqueue() (si_code SI_USER, SI_QUEUE) one could end the
//   loop, but telling those apart takes a handler over every fault, which
//   would displace a sanitizer's (AddressSanitizer handles SEGV, BUS and FPE),
//   a crash reporter's or a debugger's use of TRAP; and whoever sends a fault
//   asks for a crash with a core dump (`kill -ABRT` is how a hung program's
//   core is taken). They keep their default action, or whatever handler is
//   there: after such a death the figure stays on a root-mode screen until the
//   windows beneath repaint.
// - PIPE: the entry ignores it, so that a write to a closed pipe is an error,
//   not a death; a PIPE sent by kill is ignored with it.
// - KILL and STOP cannot be caught; the rest stop the program (TSTP, TTIN, TTOU)
//   or are ignored by default (CHLD, CONT, URG, WINCH), and must stay so.
std::vector<int> SignalsThatClose() {
  std::vector<int> numbers = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
  numbers.push_back(SIGSTKFLT);
#endif
  // Asked at run time: glibc keeps the first few real-time signals for its
  // threads, and those are not the program's to catch.
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
  return numbers;
}

volatile std::sig_atomic_t caught = 0;
// The self-pipe: the handler writes a byte, the event loop wakes on it.
int wakeRead = -1;
int wakeWrite = -1;

// Async-signal-safe: sigaction, raise and write only.
void NoteSignal(int number) {
  const int savedErrno = errno;
  if (caught != 0) {
    // The first one is in hand, or its handling hangs (a stuck X server): the
    // user asks again, so this one ends the program with the default action
    // as soon as the handler returns.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
    raise(number);
  } else {
    caught = number;
    const char byte = 0;
    // The pipe does not block; were it ever full, the loop is awake already.
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

bool StartCatching() {
  if (wakeRead >= 0) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  const std::vector<int> numbers = SignalsThatClose();
  struct sigaction note {};
  note.sa_handler = &NoteSignal;
  // All of them blocked while one is noted, so a second one waits for the
  // first's note to be complete.
  sigemptyset(&note.sa_mask);
  for (const int number : numbers) sigaddset(&note.sa_mask, number);
  note.sa_flags = SA_RESTART;
  for (const int number : numbers) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    // Only a signal left at its default is ours. One ignored at start stays
    // ignored: a shell starts background jobs with SIGINT ignored, and means
    // it. One with a handler already (a preloaded profiler's PROF, a
    // sanitizer's) stays with its owner.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    sigaction(number, &note, nullptr);
  }
  return true;
}

}  // namespace

void CloseOnSignals(QObject& owner, std::function<void()> close) {
  // Without a pipe the signals keep their default action: the program still
  // ends, only without the repaint.
  if (!StartCatching()) return;
  auto* notifier = new QSocketNotifier(wakeRead, QSocketNotifier::Read, &owner);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [close = std::move(close)] {
    char bytes[16];
    while (read(wakeRead, bytes, sizeof bytes) > 0) {
    }
    close();
  });
}

int ExitStatusAfterSignals(int status) { return caught != 0 ? 128 + caught : status; }

}  // namespace deskdig::qt
