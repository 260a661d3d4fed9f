/*
 * Starts Xvfb on a free display and ends it again. Xvfb is given the write end of a pipe through
 * -displayfd; the constructor reads the display number from the read end, checks that the display
 * takes a real connection, and can then start openbox and wait until it frames a newly mapped
 * window. Programs started through spawn get DISPLAY set to this server and are kept in clients_.
 * The destructor stops them, newest first, before it stops the server. Xvfb's and openbox's output
 * both go to the one log file, which log() reads for error messages.
 */
#include "xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

#include "x_connection.h"

namespace deskdig::testing {
namespace {

// Reads the display number Xvfb writes once it is ready, or "" at the deadline or
// when Xvfb closes the pipe (it failed).
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds deadline) {
  // The deadline is fixed once, so many short reads cannot stretch the total wait beyond it.
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::string text;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // On timeout this returns an empty string, which the constructor treats as a failed start.
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    // If the poll times out or is interrupted, the loop runs again and works out the time left
    // again, which ends it at the deadline.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // With the parent's copy of the write end closed, end of file means every holder of it is
    // gone, which here means Xvfb exited.
    if (n <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(n));
    // The number may arrive in more than one read, so text builds up until the newline: "1" then
    // "\n" gives "1".
    if (const auto newline = text.find('\n'); newline != std::string::npos) return text.substr(0, newline);
  }
}

}  // namespace

XvfbServer::XvfbServer(const XvfbOptions& options) : options_(options), logFile_("/tmp/deskdig-xvfb-XXXXXX") {
  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of other programs this process starts; the write end's number
  // goes to Xvfb in argv and through inheritedFd.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  std::vector<std::string> argv = {"Xvfb",
                                   "-displayfd",
                                   std::to_string(pipeFds[1]),
                                   "-screen",
                                   "0",
                                   std::to_string(options.width) + "x" + std::to_string(options.height) + "x" +
                                       std::to_string(options.depth),
                                   "-nolisten",
                                   "tcp",
                                   "-noreset"};
  argv.insert(argv.end(), options.extraArguments.begin(), options.extraArguments.end());
  try {
    // If the start throws, both pipe ends are closed before the exception goes on, so no
    // descriptor is left open.
    server_ = ChildProcess(argv, {.outputFile = logFile_.path(), .inheritedFd = pipeFds[1]});
  } catch (...) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    throw;
  }
  // Only Xvfb holds the write end after this, so its exit shows up as end of file in
  // ReadDisplayNumber.
  close(pipeFds[1]);
  const std::string number = ReadDisplayNumber(pipeFds[0], options.deadline);
  close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not come up: " + log());
  display_ = ":" + number;
  // Even with the number read, the display is checked with a real connection before the
  // constructor returns.
  if (!WaitFor(options.deadline, [this] { return AcceptsConnections(display_); })) {
    throw std::runtime_error("Xvfb on " + display_ + " accepts no connection: " + log());
  }
  if (options.windowManager) startWindowManager();
}

XvfbServer::~XvfbServer() {
  // Clients first, so none of them sees its server vanish.
  for (auto it = clients_.rbegin(); it != clients_.rend(); ++it) (*it)->stop();
  server_.stop();
}

ChildProcess& XvfbServer::spawn(const std::vector<std::string>& argv, ChildProcess::Options options) {
  // Each spawned program gets DISPLAY set to this server, whatever `options` held before.
  options.environment["DISPLAY"] = display_;
  clients_.push_back(std::make_unique<ChildProcess>(argv, options));
  return *clients_.back();
}

namespace {

// True once the window manager frames a freshly mapped window. Owning WM_S0 is
// not enough: openbox owns it before it handles map requests, and a window mapped
// in between can stay unmapped for good.
bool FramesNewWindows(Display* d) {
  const Window root = DefaultRootWindow(d);
  // A 1x1 window made only to find out whether the window manager reparents it into a frame.
  const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  bool framed = false;
  // Up to 20 tries of 500 ms each; each try maps the window again, because a map made before
  // openbox handles map requests can stay unmapped for good.
  for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
    XMapWindow(d, probe);
    framed = WaitFor(std::chrono::milliseconds(500), [&] {
      Window rootReturn = 0, parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (XQueryTree(d, probe, &rootReturn, &parent, &children, &count) == 0) return false;
      if (children != nullptr) XFree(children);
      // A window with a frame has the frame as its parent, not the root.
      return parent != root;
    });
    // Unmapping makes the next XMapWindow a new map request for the window manager to handle.
    if (!framed) XUnmapWindow(d, probe);
  }
  XDestroyWindow(d, probe);
  // XSync waits until the server has handled the destroy before the caller's connection closes.
  XSync(d, False);
  return framed;
}

}  // namespace

void XvfbServer::startWindowManager() {
  // openbox writes into the same log file, so a failure message shows both programs' output.
  ChildProcess& openbox = spawn({"openbox", "--sm-disable"}, {.outputFile = logFile_.path()});
  bool managing = false;
  {
    // The connection is scoped so that it closes before openbox is stopped or the error thrown.
    const XConnection connection(display_, "the wait for openbox");
    Display* d = connection.get();
    const Atom selection = XInternAtom(d, "WM_S0", False);
    // The framing check only runs once WM_S0 has an owner; if no owner appears by the deadline, &&
    // skips it.
    managing = WaitFor(options_.deadline, [&] { return XGetSelectionOwner(d, selection) != None; }) &&
               FramesNewWindows(d);
  }
  if (!managing) {
    openbox.stop();
    throw std::runtime_error("openbox did not start managing " + display_ + ": " + log());
  }
}

void XvfbServer::kill() {
  // SIGKILL ends the server at once; stop() then deals with the child that has ended.
  if (server_.pid() > 0) ::kill(server_.pid(), SIGKILL);
  server_.stop();
}

std::string XvfbServer::log() const { return ReadFile(logFile_.path()); }

}  // namespace deskdig::testing
