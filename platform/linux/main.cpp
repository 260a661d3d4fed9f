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
#include <span>
#include <string>

#include "platform/linux/arguments.h"
#include "platform/linux/play_session.h"
#include "platform/linux/screen_choice.h"
#include "platform/linux/screen_drivers.h"
#include "platform/qt/error_report.h"

namespace {

constexpr char kUsage[] =
    "Usage: deskdig [--scale N] [--output NAME] [-h | --help | --version]\n"
    "A stick figure walks, jumps and digs holes on top of your desktop.\n"
    "\n"
    "  Left, Right  walk            Up    jump\n"
    "  Z, X         dig down-left, down-right\n"
    "  F1           new game        F5    give up this life\n"
    "  Esc          quit\n"
    "\n"
    "Options:\n"
    "  --scale N       play in N x N blocks of screen pixels, N from 1 to 8\n"
    "                  (default: the desktop's scale, 2 on a screen at 200%)\n"
    "  --output NAME   play on the monitor NAME (default: the main one)\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Environment: DESKDIG_SCALE and DESKDIG_OUTPUT stand in for the options.\n";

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

}  // namespace

int main(int argc, char* argv[]) {
  OpenStandardDescriptors();
  // A write to a closed pipe (the error output piped into a program that has
  // ended) fails with EPIPE instead of killing the game with the figure left
  // on the screen.
  std::signal(SIGPIPE, SIG_IGN);

  // A program started with no arguments at all has no argv[0] either.
  const std::span<const char* const> given(const_cast<const char* const*>(argv), argc > 0 ? argc : 0);
  deskdig::Arguments arguments = deskdig::ParseArguments(given.empty() ? given : given.subspan(1));
  switch (arguments.request) {
    case deskdig::Request::Help:
      return Answer(kUsage);
    case deskdig::Request::Version:
      return Answer("deskdig " DESKDIG_VERSION "\n");
    case deskdig::Request::Wrong:
      deskdig::qt::PrintErrorLine(arguments.why);
      return 2;
    case deskdig::Request::Play:
      break;
  }

  std::string why;
  if (!deskdig::TakeEnvironment(arguments, std::getenv("DESKDIG_SCALE"), std::getenv("DESKDIG_OUTPUT"), why)) {
    deskdig::qt::PrintErrorLine(why);
    return 1;
  }
  const deskdig::ScreenDriver* screen = deskdig::ChooseScreenDriver(
      deskdig::ScreenDrivers(), std::getenv("DESKDIG_SCREEN"), [](const char* name) { return std::getenv(name); }, why);
  if (screen == nullptr) {
    deskdig::qt::PrintErrorLine(why);
    return 1;
  }
  const char* programPath = argc > 0 && argv[0] != nullptr ? argv[0] : "deskdig";
  return deskdig::PlayOn(*screen, {.output = arguments.output}, arguments.scale, programPath);
}
