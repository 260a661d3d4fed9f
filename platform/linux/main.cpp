// deskdig's entry on Linux: the arguments, the screen back end on X11 (opened
// first, so that a display that cannot be used gets one clear line), the window
// shell on Qt, then the program's run (app/program.h) and the exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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
    "Usage: deskdig [-h | --help | --version]\n"
    "A stick figure walks, jumps and digs holes on top of your desktop.\n"
    "\n"
    "  Left, Right  walk            Up    jump\n"
    "  Z, X         dig down-left, down-right\n"
    "  F1           new game        F5    give up this life\n"
    "  Esc          quit\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

// Descriptors 0 to 2 closed by whoever started the program would be handed out
// again by the next open: the X connection would become the error output, and
// the first warning anybody prints would go into the X protocol. They are opened
// on /dev/null before anything else opens a file.
void OpenStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

// An argument as it may be printed on a terminal: control characters escaped.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Prints the help or the version; a text that could not be written is a failure.
int Answer(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "deskdig: cannot write to the standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

enum class Request { Play, Help, Version, Wrong };

// The game itself takes no options; these two answer and leave.
Request ParseArguments(int argc, char* argv[]) {
  Request request = Request::Play;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      request = Request::Help;
    } else if (argument == "--version") {
      if (request != Request::Help) request = Request::Version;
    } else {
      std::fprintf(stderr, "deskdig: unknown argument '%s' (try 'deskdig --help')\n", Printable(argument).c_str());
      return Request::Wrong;
    }
  }
  return request;
}

}  // namespace

int main(int argc, char* argv[]) {
  OpenStandardDescriptors();
  // A write to a closed pipe (the error output piped into a program that has
  // ended) fails with EPIPE instead of killing the game with the figure left
  // on the screen.
  std::signal(SIGPIPE, SIG_IGN);

  switch (ParseArguments(argc, argv)) {
    case Request::Help:
      return Answer(kUsage);
    case Request::Version:
      return Answer("deskdig " DESKDIG_VERSION "\n");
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
  try {
    screen = std::make_unique<deskdig::X11Screen>();
  } catch (const std::exception& error) {
    failure = error.what();
    displayUsable = deskdig::DisplayCanShowErrorBox(nullptr);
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
                                            .flush = [] { deskdig::FlushScreen(); },
                                            .repaintDesktop = [&x11] { x11.repaintDesktop(); },
                                            .takeBackLostConnection = [&x11] { x11.lostConnection().TakeBack(); },
                                            .reportLostConnection = [&x11] { x11.windowConnectionLost(); },
                                            .reportWindowCannotConnect = [&x11] { x11.windowCannotConnect(); },
                                        });
    status = RunProgram(shell);
  }
  deskdig::InstallScreenBackend(nullptr);
  return deskdig::qt::ExitStatusAfterSignals(status);
}
