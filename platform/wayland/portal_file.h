// The file in which the desktop portal hands its screenshot over. It names a
// path and we trust nothing else about it: what is there is read only when it
// is a regular file, in a way that cannot block (a named pipe that nobody
// writes, a terminal or a device would hang or worse), and it is removed
// however the capture ends, so that nothing of the user's screen stays behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace deskdig {

class PortalFile {
 public:
  PortalFile() = default;
  explicit PortalFile(std::string path) : path_(std::move(path)) {}
  ~PortalFile() { remove(); }
  PortalFile(const PortalFile&) = delete;
  PortalFile& operator=(const PortalFile&) = delete;

  // Its bytes. Throws WaylandError with one line when it is not there, is not
  // a regular file (named as what it is), or cannot be read.
  std::vector<unsigned char> read() const;
  // Removes the name, once. A device or a directory is never removed: the
  // portal cannot have written one, and removing /dev/null would break more
  // than the game.
  void remove();

 private:
  std::string path_;
};

}  // namespace deskdig
