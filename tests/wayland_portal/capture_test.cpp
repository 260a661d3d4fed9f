// Read through the desktop portal, the screen is the same picture, pixel for
// pixel, that wlr-screencopy reads: the wallpaper the test painted. The file
// in which the portal handed it over is gone once it is read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "headless_sway.h"
#include "pictures.h"
#include "portal_run.h"
#include "portal_session.h"
#include "ppm.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

TEST(PortalCapture, GivesTheSnapshotScreencopyGivesAndLeavesNoFile) {
  if (const std::string missing = MissingForPortalTests(); !missing.empty()) GTEST_SKIP() << missing;
  // Odd sizes, so that no row or column maps onto itself when turned.
  constexpr int kWidth = 203, kHeight = 151;
  const Picture wallpaper = Wallpaper(kWidth, kHeight);
  RealPortal session(kWidth, kHeight, wallpaper);
  HeadlessSway& sway = session.sway;
  PortalSession& portal = session.portal;
  const std::string& picture = session.picture;
  const std::string reader = sway.shareWithUser(DESKDIG_SCREEN_READ);

  for (const std::string way : {"screencopy", "portal"}) {
    SCOPED_TRACE(way);
    const std::string snapshotFile = sway.directory() + "/" + way + ".ppm";
    const Ran read = RunToEnd(sway, portal.inSession({reader, way, snapshotFile}));
    ASSERT_TRUE(WIFEXITED(read.status) && WEXITSTATUS(read.status) == 0)
        << "status " << read.status << ": " << read.output << "\n" << portal.log();
    int width = 0;
    const Picture snapshot = ReadPpm(snapshotFile, width);
    ASSERT_EQ(width, kWidth);
    EXPECT_TRUE(SamePicture(snapshot, wallpaper, kWidth));
    EXPECT_FALSE(std::filesystem::exists(picture)) << "the portal's file is left";
  }
}

}  // namespace
}  // namespace deskdig::testing
