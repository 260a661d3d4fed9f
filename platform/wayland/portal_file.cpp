/*
 * Reads and removes the file the desktop portal names for its screenshot. read checks with stat
 * that the path is a regular file before opening it, opens it without blocking, checks the open
 * descriptor again with fstat, then reads up to the size fstat reported. remove unlinks the name
 * unless lstat shows a device or a directory, and clears the path so that a later call, such as
 * the destructor's, does nothing.
 */
#include "platform/wayland/portal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/printable.h"
#include "platform/wayland/wayland_error.h"

namespace deskdig {

namespace {

// stat follows symbolic links, so this names the kind of file a link points to; any kind not
// tested here falls to the last line.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a directory";
  return "not a regular file";
}

// Closes the descriptor on every way out of read, each throw included; the negative value of a
// failed open is never closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::vector<unsigned char> PortalFile::read() const {
  const std::string shown = Printable(path_);
  const auto cannot = [&](int error) {
    return WaylandError("cannot read the desktop portal's screenshot " + shown + ": " + std::strerror(error));
  };
  const auto notAFile = [&](mode_t mode) {
    return WaylandError("the desktop portal's screenshot " + shown + " is " + KindOf(mode) +
                        ", not a regular file: deskdig does not read it");
  };
  // Looked at before it is opened (opening some devices does something), and
  // again through the descriptor, in case the name was given to another file
  // in between. O_NONBLOCK: an open of a named pipe would wait for a writer.
  struct stat status {};
  if (stat(path_.c_str(), &status) != 0) throw cannot(errno);
  if (!S_ISREG(status.st_mode)) throw notAFile(status.st_mode);
  const Descriptor file(open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) throw cannot(errno);
  if (fstat(file.get(), &status) != 0) throw cannot(errno);
  if (!S_ISREG(status.st_mode)) throw notAFile(status.st_mode);

  // Sized from fstat's answer: a file that shrank since ends the loop on a zero read and is
  // trimmed below, and one that grew is read only up to this size.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    // An interrupted read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw cannot(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void PortalFile::remove() {
  if (path_.empty()) return;
  struct stat status {};
  // lstat, not stat: a symbolic link is judged as itself, so unlink removes the link and never
  // what it points to.
  if (lstat(path_.c_str(), &status) == 0 && !S_ISCHR(status.st_mode) && !S_ISBLK(status.st_mode) &&
      !S_ISDIR(status.st_mode)) {
    unlink(path_.c_str());
  }
  path_.clear();
}

}  // namespace deskdig
