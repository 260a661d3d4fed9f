#include "platform/qt/signal_close.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace deskdig::qt {
namespace {

// What a user, a terminal or a session manager sends to end a program: the
// terminal closing (HUP), Ctrl+C and Ctrl+\ (INT, QUIT), kill and logout (TERM),
// and the two user signals, whose default also ends it.
constexpr int kCloseSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2};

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
  for (const int number : kCloseSignals) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    // A shell starts background jobs with SIGINT ignored, and means it.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction note {};
    note.sa_handler = &NoteSignal;
    // Both blocked while one is noted, so a second one waits for the first's
    // note to be complete.
    sigemptyset(&note.sa_mask);
    for (const int other : kCloseSignals) sigaddset(&note.sa_mask, other);
    note.sa_flags = SA_RESTART;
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
