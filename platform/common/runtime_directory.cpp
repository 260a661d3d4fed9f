#include "platform/common/runtime_directory.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace deskdig {
namespace {

constexpr std::string_view kName = "/deskdig-runtime-XXXXXX";

// Written before Qt starts any thread; read by the fatal end, from any thread
// or a signal handler, hence a fixed buffer and a lock-free flag.
char directory[PATH_MAX] = "";
std::atomic<bool> made{false};

static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

PrivateRuntimeDirectory::PrivateRuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if ((runtime != nullptr && *runtime != '\0') || made) return;
  // Where Qt would have made its own.
  const char* temporary = std::getenv("TMPDIR");
  const std::string_view parent = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
  if (parent.size() + kName.size() >= sizeof directory) return;
  std::memcpy(directory, parent.data(), parent.size());
  std::memcpy(directory + parent.size(), kName.data(), kName.size());
  directory[parent.size() + kName.size()] = '\0';
  // mkdtemp makes it 0700, as the XDG base directory rules ask of it.
  if (mkdtemp(directory) == nullptr) return;
  if (setenv("XDG_RUNTIME_DIR", directory, 1) != 0) {
    rmdir(directory);
    return;
  }
  made = true;
}

PrivateRuntimeDirectory::~PrivateRuntimeDirectory() {
  if (!made.exchange(false)) return;
  unsetenv("XDG_RUNTIME_DIR");
  std::error_code ignored;  // nothing more to do about it on the way out
  std::filesystem::remove_all(directory, ignored);
}

void RemovePrivateRuntimeDirectoryNow() noexcept {
  if (made.exchange(false)) rmdir(directory);
}

}  // namespace deskdig
