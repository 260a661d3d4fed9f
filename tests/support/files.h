// Files and directories of a test's own under /tmp, gone with the object, and
// what a file holds, read whole.
#pragma once

#include <string>
#include <utility>

namespace deskdig::testing {

// A path of the test's own, removed (with whatever is in it) when the object goes.
class ScratchPath {
 public:
  ~ScratchPath();
  ScratchPath(const ScratchPath&) = delete;
  ScratchPath& operator=(const ScratchPath&) = delete;

  const std::string& path() const { return path_; }

 protected:
  explicit ScratchPath(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
};

// A new empty file, or a new directory (0700); `pattern` ends in XXXXXX, e.g.
// "/tmp/deskdig-xvfb-XXXXXX". Throw std::runtime_error when it cannot be made.
class TemporaryFile : public ScratchPath {
 public:
  explicit TemporaryFile(std::string pattern);
};
class TemporaryDirectory : public ScratchPath {
 public:
  explicit TemporaryDirectory(std::string pattern);
};

// The whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace deskdig::testing
