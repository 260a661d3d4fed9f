// The requests our own Wayland connections send, as libwayland logs them
// (WAYLAND_DEBUG=client) on stderr, which goes to a file while the log lives.
// Connections made while it lives are logged.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "files.h"
#include "pixels.h"
#include "scoped_environment.h"

namespace deskdig::testing {

class ProtocolLog {
 public:
  ProtocolLog() : file_("/tmp/deskdig-wayland-log-XXXXXX"), debug_("WAYLAND_DEBUG", "client") {
    saved_ = dup(2);
    const int fd = open(file_.path().c_str(), O_WRONLY | O_APPEND);
    dup2(fd, 2);
    close(fd);
  }
  ~ProtocolLog() {
    dup2(saved_, 2);
    close(saved_);
  }
  ProtocolLog(const ProtocolLog&) = delete;
  ProtocolLog& operator=(const ProtocolLog&) = delete;

  // The requests sent since the last call, "wl_surface@12.commit()" and the like.
  std::vector<std::string> newRequests() {
    const std::string text = ReadFile(file_.path());
    std::vector<std::string> requests;
    static const std::regex request(R"(-> ([a-z_0-9]+@[0-9]+\.[a-z_0-9]+\(.*\)))");
    std::size_t start = read_;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::smatch match;
      const std::string line = text.substr(start, end - start);
      if (std::regex_search(line, match, request)) requests.push_back(match[1]);
    }
    read_ = start;
    return requests;
  }

 private:
  TemporaryFile file_;
  ScopedEnvironmentVariable debug_;
  int saved_ = -1;
  std::size_t read_ = 0;
};

// Of `requests`, the surface commits.
inline int Commits(const std::vector<std::string>& requests) {
  int commits = 0;
  for (const auto& r : requests) commits += r.starts_with("wl_surface@") && r.ends_with(".commit()");
  return commits;
}

// Of `requests`, the damaged buffer rectangles.
inline std::vector<Box> Damage(const std::vector<std::string>& requests) {
  static const std::regex damage(R"(^wl_surface@[0-9]+\.damage_buffer\((-?[0-9]+), (-?[0-9]+), ([0-9]+), ([0-9]+)\)$)");
  std::vector<Box> boxes;
  for (const auto& r : requests) {
    std::smatch m;
    if (std::regex_match(r, m, damage)) {
      boxes.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
    }
  }
  return boxes;
}

}  // namespace deskdig::testing
