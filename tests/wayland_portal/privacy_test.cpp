// deskdig keeps the picture of the user's screen to itself: read through the
// desktop portal, the file the portal wrote is gone before the game's first
// frame is on the screen, and the program writes no file of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "child_process.h"
#include "files.h"
#include "headless_sway.h"
#include "portal_run.h"
#include "portal_session.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

using namespace std::chrono_literals;

// Every file under `dir`, the game's own output left out.
std::set<std::string> FilesUnder(const std::string& dir, const std::string& output) {
  std::set<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored)) {
    if (entry.path() != output && !entry.is_directory(ignored)) files.insert(entry.path());
  }
  return files;
}

TEST(PortalPrivacy, ThePortalsFileIsGoneBeforeTheFirstFrameAndTheGameWritesNone) {
  if (const std::string missing = MissingForPortalTests(); !missing.empty()) GTEST_SKIP() << missing;
  constexpr int kWidth = 320, kHeight = 200;
  const Picture wallpaper = Wallpaper(kWidth, kHeight);
  RealPortal session(kWidth, kHeight, wallpaper);
  HeadlessSway& sway = session.sway;
  PortalSession& portal = session.portal;
  const std::string& picture = session.picture;
  const std::string program = sway.shareWithUser(DESKDIG_PROGRAM);
  const std::string output = sway.directory() + "/game.out";
  // The session's user's home: where a program would keep what it writes.
  const std::set<std::string> before = FilesUnder(sway.directory(), output);

  ChildProcess game = sway.start(portal.inSession({"env", "DESKDIG_CAPTURE=portal", program}), output);
  Picture shown;
  ASSERT_TRUE(WaitFor(15s, [&] {
    shown = sway.readScreen();
    return shown != wallpaper || !game.running();
  }));
  ASSERT_TRUE(game.running()) << "the game ended: " << ReadFile(output) << "\n" << portal.log();
  EXPECT_FALSE(std::filesystem::exists(picture)) << "the portal's file is there with the first frame";
  EXPECT_EQ(FilesUnder(sway.directory(), output), before) << "the game wrote files";
}

}  // namespace
}  // namespace deskdig::testing
