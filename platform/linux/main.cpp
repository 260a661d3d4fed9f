// deskdig's entry on Linux: the arguments, the screen back end on X11 (opened
// first, so that a display that cannot be used gets one clear line), the window
// shell on Qt, then the program's run (app/program.h) and the exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/qt/error_report.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/signal_close.h"
#include "platform/x11/desktop_repaint.h"
#include "platform/x11/lost_connection.h"
#include "platform/x11/x11_screen.h"
#include "port/screen_backend.h"

namespace {

constexpr char kUsage[] =
    "Usage: deskdig [--help | --version]\n"
    "A stick figure walks, jumps and digs holes on top of your desktop.\n"
    "\n"
    "  Left, Right  walk            Up    jump\n"
    "  Z, X         dig down-left, down-right\n"
    "  F1           new game        F5    give up this life\n"
    "  Esc          quit\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

enum class Request { Play, Help, Version, Wrong };

// The game itself takes no options; these two answer and leave.
Request ParseArguments(int argc, char* argv[]) {
  Request request = Request::Play;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      request = Request::Help;
    } else if (argument == "--version") {
      if (request != Request::Help) request = Request::Version;
    } else {
      std::fprintf(stderr, "deskdig: unknown argument '%s' (try 'deskdig --help')\n", argv[i]);
      return Request::Wrong;
    }
  }
  return request;
}

// Keeps the error output shut while it lives. Xlib prints the X server's
// reasons for refusing a connection ("Authorization required, ...") on its own;
// the failure reaches the user once, as the back end's one-line message.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

int main(int argc, char* argv[]) {
  switch (ParseArguments(argc, argv)) {
    case Request::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Request::Version:
      std::puts("deskdig " DESKDIG_VERSION);
      return 0;
    case Request::Wrong:
      return 2;
    case Request::Play:
      break;
  }

  // The screen comes first: Qt aborts the process when there is no display,
  // while the back end says what is wrong in one line.
  std::unique_ptr<deskdig::X11Screen> screen;
  std::string failure;
  bool displayUsable = false;
  {
    QuietStandardError quiet;
    try {
      screen = std::make_unique<deskdig::X11Screen>();
    } catch (const std::exception& error) {
      failure = error.what();
      displayUsable = deskdig::DisplayCanBeOpened(nullptr);
    }
  }
  if (!screen) {
    deskdig::qt::ReportErrorBeforeStart(argv[0], failure, displayUsable);
    return 1;
  }

  deskdig::X11Screen& x11 = *screen;
  deskdig::InstallScreenBackend(&x11);
  int status = 0;
  {
    deskdig::qt::QtShell shell(argv[0], {
                                            .flush = [&x11] { x11.flush(); },
                                            .repaintDesktop = [&x11] { x11.repaintDesktop(); },
                                            .takeBackLostConnection = [&x11] { x11.lostConnection().TakeBack(); },
                                            .reportLostConnection = [&x11] { x11.lostConnection().Report(); },
                                        });
    status = RunProgram(shell);
  }
  deskdig::InstallScreenBackend(nullptr);
  return deskdig::qt::ExitStatusAfterSignals(status);
}
