#include "process_stats.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace deskdig::bench {
namespace {

// The first and the third figure of a schedstat file: time on a CPU, runs.
bool ReadSchedstat(const std::filesystem::path& file, std::int64_t& runNs, std::int64_t& runs) {
  std::ifstream in(file);
  std::int64_t waitNs = 0;
  return static_cast<bool>(in >> runNs >> waitNs >> runs);
}

}  // namespace

std::int64_t CpuNanoseconds(pid_t pid) {
  std::int64_t total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::int64_t runNs = 0, runs = 0;
    if (ReadSchedstat(task.path() / "schedstat", runNs, runs)) total += runNs;
  }
  return total;
}

std::int64_t MainThreadRuns(pid_t pid) {
  std::int64_t runNs = 0, runs = 0;
  return ReadSchedstat("/proc/" + std::to_string(pid) + "/schedstat", runNs, runs) ? runs : 0;
}

std::int64_t ResidentBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      std::int64_t kib = 0;
      in >> kib;
      return kib * 1024;
    }
    in.ignore(1 << 16, '\n');
  }
  return -1;
}

}  // namespace deskdig::bench
