#include "platform/common/end_with_line.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/common/printable.h"
#include "platform/common/runtime_directory.h"

namespace deskdig {
namespace {

// Room for a display name or a compositor's error; a longer reason is cut.
constexpr std::size_t kLineRoom = 1024;
constexpr std::string_view kPrefix = "deskdig: ";

// The thread that owns the end (0: nobody yet) and whether its line is out.
// Lock-free, so a signal handler may touch them.
std::atomic<pid_t> owner{0};
std::atomic<bool> lineWritten{false};

static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere to tell it: the status still says it
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void ClaimTheEnd() noexcept {
  const pid_t self = gettid();
  pid_t holder = 0;
  if (owner.compare_exchange_strong(holder, self) || holder == self) return;
  for (;;) pause();  // until the owner's exit
}

void SayWhyItEnds(std::string_view why) noexcept {
  ClaimTheEnd();
  if (lineWritten.exchange(true)) return;
  const int savedErrno = errno;
  char line[kLineRoom];
  std::size_t length = 0;
  for (const char c : kPrefix) line[length++] = c;
  // One line whatever the reason holds, and nothing in it a terminal would
  // obey; the last byte is kept for the newline.
  length += PrintableInto(why, line + length, kLineRoom - 1 - length, LineBreaks::AsSpaces);
  line[length++] = '\n';
  // Shorter than PIPE_BUF: one write, which a pipe never splits or interleaves.
  WriteAll(line, length);
  errno = savedErrno;
}

void EndNow(int status) noexcept {
  ClaimTheEnd();
  // No destructor runs after this: what the run left on disk goes here.
  RemovePrivateRuntimeDirectoryNow();
  _exit(status);
}

void EndWithLine(int status, std::string_view why) noexcept {
  SayWhyItEnds(why);
  EndNow(status);
}

}  // namespace deskdig
