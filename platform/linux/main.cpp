// deskdig's entry on Linux: the arguments, then the play on the screen the
// session calls for, a row of the table of drivers (screen_choice.h,
// screen_drivers.h, play_session.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/common/printable.h"
#include "platform/linux/play_session.h"
#include "platform/linux/screen_choice.h"
#include "platform/linux/screen_drivers.h"
#include "platform/qt/error_report.h"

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
      deskdig::qt::PrintErrorLine("unknown argument '" + deskdig::Printable(argument) + "' (try 'deskdig --help')");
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

  std::string why;
  const deskdig::ScreenDriver* screen = deskdig::ChooseScreenDriver(
      deskdig::ScreenDrivers(), std::getenv("DESKDIG_SCREEN"), [](const char* name) { return std::getenv(name); }, why);
  if (screen == nullptr) {
    deskdig::qt::PrintErrorLine(why);
    return 1;
  }
  return deskdig::PlayOn(*screen, argv[0]);
}
