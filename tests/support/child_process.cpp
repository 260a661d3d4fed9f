/*
 * Starts a program with posix_spawnp in a process group of its own, with stdin from /dev/null,
 * stdout and stderr appended to one file, our environment merged with the options' variables, and
 * every signal set back to its default. reap collects the wait status with waitpid and then sends
 * SIGKILL to the whole group. running, wait and stop all go through reap. Once reap succeeds, pid_
 * is -1 and status_ holds the last wait status. FindProgram searches PATH directory by directory
 * and returns the first executable match.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace deskdig::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
  // The merge goes through a std::map, so an option's key replaces the inherited one and the
  // child's environment comes out sorted by name; entries without '=' are dropped.
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto eq = text.find('=');
    if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const auto& [key, value] : options.environment) env[key] = value;
  std::vector<std::string> envText;
  for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
  std::vector<char*> envp, args;
  // envp and args point into envText and argText, so both vectors must stay alive until the
  // posix_spawnp call below.
  for (auto& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = argv;
  for (auto& text : argText) args.push_back(text.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Descriptor 2 is duplicated from 1 after 1 has been opened, so both streams share one
  // append-mode file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // An empty mask and every signal at its default mean a signal blocked or ignored in the test
  // runner cannot keep the child from dying on SIGTERM.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);  // its own group: stop() reaches its children too
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  int keptFlags = -1;
  if (options.inheritedFd >= 0) {
    keptFlags = fcntl(options.inheritedFd, F_GETFD);
    // The descriptor is made inheritable only for this spawn, and its previous flags are restored
    // right after, so other children the test starts do not get it.
    fcntl(options.inheritedFd, F_SETFD, keptFlags & ~FD_CLOEXEC);
  }
  const int error = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), envp.data());
  if (options.inheritedFd >= 0) fcntl(options.inheritedFd, F_SETFD, keptFlags);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    stop();
    pid_ = std::exchange(other.pid_, -1);
    status_ = other.status_;
  }
  return *this;
}

bool ChildProcess::reap(int options) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, options);
  } while (done < 0 && errno == EINTR);
  // ECHILD means nothing is left to wait for; status_ then becomes -1, but the group is still
  // killed.
  if (done == pid_ || (done < 0 && errno == ECHILD)) {
    status_ = done == pid_ ? status : -1;
    // Whatever it started may still run in its group.
    kill(-pid_, SIGKILL);
    pid_ = -1;
    return true;
  }
  return false;
}

// A pid of -1 or less reads as not running without calling waitpid.
bool ChildProcess::running() { return pid_ > 0 && !reap(WNOHANG); }

int ChildProcess::wait(std::chrono::milliseconds deadline) {
  if (pid_ <= 0) return status_;
  // At the deadline the process is left running and pid_ is kept, so a later stop or the
  // destructor still ends it.
  if (!WaitFor(deadline, [this] { return reap(WNOHANG); })) return -1;
  return status_;
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  kill(-pid_, SIGTERM);
  // Each poll reaps with WNOHANG; after the grace period the group gets SIGKILL and a blocking
  // waitpid.
  if (!WaitFor(grace, [this] { return reap(WNOHANG); })) {
    kill(-pid_, SIGKILL);
    reap(0);
  }
  return status_;
}

std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets the piece after the last ':' be tried as well, e.g. "/a:/b" tries "/a" then
  // "/b"; an empty piece gives "/program".
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace deskdig::testing
