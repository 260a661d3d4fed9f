/*
 * Reads other processes' figures from /proc text files. Status files are scanned for a key such as
 * "VmRSS:" followed by a number, and schedstat files give their first number. When a file cannot
 * be read, the result is 0, or -1 for resident memory.
 */
#include "process_stats.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace deskdig::bench {
namespace {

// The number after `key` in a /proc status file.
std::optional<std::int64_t> StatusField(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string name;
  // Compares the first word of each line with `key`, colon included, and skips the rest of any
  // line that does not match.
  while (in >> name) {
    if (name == key) {
      std::int64_t value = 0;
      if (in >> value) return value;
      return std::nullopt;
    }
    in.ignore(1 << 16, '\n');
  }
  return std::nullopt;
}

// The first figure of a schedstat file: time on a CPU.
std::optional<std::int64_t> RunNanoseconds(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::int64_t runNs = 0;
  if (in >> runNs) return runNs;
  return std::nullopt;
}

}  // namespace

std::int64_t CpuNanoseconds(pid_t pid) {
  std::int64_t total = 0;
  std::error_code error;
  // The error_code keeps a vanished process from throwing: the loop then runs no times and the
  // total is 0.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    total += RunNanoseconds(task.path() / "schedstat").value_or(0);
  }
  return total;
}

std::int64_t MainThreadWakeups(pid_t pid) {
  const std::string id = std::to_string(pid);
  return StatusField("/proc/" + id + "/task/" + id + "/status", "voluntary_ctxt_switches:").value_or(0);
}

std::int64_t ResidentBytes(pid_t pid) {
  const auto kib = StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
  // VmRSS is given in kB: 51200 becomes 52428800 bytes; a missing field gives -1.
  return kib ? *kib * 1024 : -1;
}

}  // namespace deskdig::bench
