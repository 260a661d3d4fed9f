// Keeps the error output shut while it lives. Xlib prints the X server's reasons
// for refusing a connection ("Authorization required, ...") on its own; the
// failure reaches the user once, as the back end's one-line message.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace deskdig {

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

}  // namespace deskdig
