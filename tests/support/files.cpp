/*
 * Creates unique temporary files and directories from mkstemp and mkdtemp patterns, and removes
 * them recursively when the owning ScratchPath is destroyed; ReadFile returns a file's whole text.
 */
#include "files.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace deskdig::testing {
namespace {

std::string MakeFile(std::string pattern) {
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary file " + pattern);
  // Only the name is kept, so mkstemp's descriptor is closed at once, leaving an empty file.
  close(fd);
  return pattern;
}

std::string MakeDirectory(std::string pattern) {
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory " + pattern);
  return pattern;
}

}  // namespace

ScratchPath::~ScratchPath() {
  std::error_code ignored;
  // The error_code overload does not throw, so a failed removal cannot escape the destructor.
  std::filesystem::remove_all(path_, ignored);
}

TemporaryFile::TemporaryFile(std::string pattern) : ScratchPath(MakeFile(std::move(pattern))) {}

TemporaryDirectory::TemporaryDirectory(std::string pattern) : ScratchPath(MakeDirectory(std::move(pattern))) {}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace deskdig::testing
