#include "portal_run.h"

#include <filesystem>

#include "files.h"
#include "portal_session.h"

namespace deskdig::testing {

std::string MissingForPortalTests() {
  std::string missing = HeadlessSway::Missing();
  const std::string portal = PortalSession::Missing();
  if (!missing.empty() && !portal.empty()) missing += "; ";
  return missing + portal;
}

Ran RunToEnd(HeadlessSway& sway, const std::vector<std::string>& argv) {
  static int runs = 0;
  const std::string file = sway.directory() + "/run-" + std::to_string(++runs) + ".out";
  const auto start = std::chrono::steady_clock::now();
  const int status = sway.run(argv, file);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::string output = ReadFile(file);
  std::filesystem::remove(file);
  return {status, output, took};
}

}  // namespace deskdig::testing
