// A desktop portal that takes the request and keeps the answer back (its
// permission dialog left open, or a portal that hangs) costs the player no
// more than 2 s of silence: then one line says what the program waits for,
// and it goes on waiting for the answer, which may still come.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "child_process.h"
#include "files.h"
#include "headless_sway.h"
#include "portal_run.h"
#include "portal_session.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

using namespace std::chrono_literals;

TEST(PortalWaitingTest, ASilentPortalIsToldInOneLineAfterTwoSecondsAndWaitedFor) {
  if (const std::string missing = MissingForPortalTests(); !missing.empty()) GTEST_SKIP() << missing;
  HeadlessSway sway({.width = 160, .height = 120, .wallpaper = Wallpaper(160, 120)});
  PortalSession portal(sway);
  portal.startStandIn({sway.shareWithUser(DESKDIG_STAND_IN_PORTAL), "silent"});

  const std::string output = sway.directory() + "/waiting.out";
  const auto start = std::chrono::steady_clock::now();
  ChildProcess program = sway.start(portal.inSession({"env", "DESKDIG_CAPTURE=portal",
                                                      sway.shareWithUser(DESKDIG_PROGRAM)}),
                                    output);
  ASSERT_TRUE(WaitFor(10s, [&] { return ReadFile(output).find('\n') != std::string::npos; }))
      << "nothing said in 10 s: " << ReadFile(output);
  const auto said = std::chrono::steady_clock::now() - start;
  // The 2 s count from the request, which comes after the program's start.
  EXPECT_GE(said, 2s);
  EXPECT_LT(said, 4s) << "the line came long after the 2 s";
  const std::string line = ReadFile(output);
  EXPECT_EQ(line.rfind("deskdig: waiting for the desktop's permission to take a screenshot (up to 60 s)", 0), 0u)
      << line;

  // Still waiting, and said nothing more: the 60 s are the portal's.
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(program.running()) << "gave up early: " << ReadFile(output);
  EXPECT_EQ(ReadFile(output), line);
}

}  // namespace
}  // namespace deskdig::testing
