/*
 * Helpers the portal tests share: what is missing to run them, a program run to its end with its
 * output and timing, and a sway session with the portal started and its file path checked as
 * absent.
 */
#include "portal_run.h"

#include <filesystem>
#include <stdexcept>

#include "files.h"
#include "portal_session.h"

namespace deskdig::testing {

std::string MissingForPortalTests() {
  std::string missing = HeadlessSway::Missing();
  const std::string portal = PortalSession::Missing();
  // The separator goes in only when both parts are non-empty, so "" and "x" give "x".
  if (!missing.empty() && !portal.empty()) missing += "; ";
  return missing + portal;
}

Ran RunToEnd(HeadlessSway& sway, const std::vector<std::string>& argv) {
  static int runs = 0;
  // The static count gives each run its own output file in the session's directory.
  const std::string file = sway.directory() + "/run-" + std::to_string(++runs) + ".out";
  const auto start = std::chrono::steady_clock::now();
  const int status = sway.run(argv, file);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::string output = ReadFile(file);
  std::filesystem::remove(file);
  return {status, output, took};
}

RealPortal::RealPortal(int width, int height, const Picture& wallpaper)
    : sway({.width = width, .height = height, .wallpaper = wallpaper}), portal(sway) {
  portal.startPortal({sway.shareWithUser(DESKDIG_STAND_IN_PORTAL), "access", "0"});
  picture = PortalSession::PortalPicture();
  // The tests check that this file is absent after a read, so a file left from before would make
  // that check meaningless.
  if (std::filesystem::exists(picture)) {
    throw std::runtime_error(picture + " is there from before: it could not tell ours");
  }
}

}  // namespace deskdig::testing
