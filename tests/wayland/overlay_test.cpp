// What the game puts on the screen shows above the desktop exactly where it was
// put, in the screen's physical pixels however the output is scaled or turned;
// a see-through put shows the desktop again; a commit damages only what
// changed, and nothing changed means nothing sent; the overlay leaves nothing
// behind, and the parts of it never drawn take no memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "headless_sway.h"
#include "pictures.h"
#include "protocol_log.h"
#include "platform/wayland/layer_overlay.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_screen.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

void Put(WaylandScreen& screen, const Box& box, Pixel value) {
  const std::vector<Pixel> pixels(static_cast<std::size_t>(box.w) * box.h, value);
  screen.put({box.x, box.y, box.w, box.h}, pixels.data());
}

// Ends batches as the game's ticks do until grim shows `expected` (5 s at
// most); what grim showed last.
Picture EndBatchesUntilShown(WaylandScreen& screen, HeadlessSway& sway, const Picture& expected) {
  Picture shown;
  WaitFor(std::chrono::milliseconds(5000), [&] {
    screen.endBatch();
    shown = sway.readScreen();
    return shown == expected;
  });
  return shown;
}

Picture With(Picture picture, int width, const Box& box, Pixel value) {
  FillRect(picture, width, box.x, box.y, box.w, box.h, value);
  return picture;
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = HeadlessSway::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

struct Output {
  const char* name;
  int width, height;  // the mode
  const char* transform;
  int scale;
  friend void PrintTo(const Output& value, std::ostream* out) { *out << value.name; }
};

class OverlayOnOutputTest : public OverlayTest, public ::testing::WithParamInterface<Output> {};

INSTANTIATE_TEST_SUITE_P(Outputs, OverlayOnOutputTest,
                         ::testing::Values(Output{"Upright", 320, 200, "normal", 1},
                                           Output{"DoubleScale", 320, 200, "normal", 2},
                                           Output{"QuarterTurn", 320, 200, "90", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(OverlayOnOutputTest, DrawingShowsWhereItWasPutAndSeeThroughShowsTheDesktopAgain) {
  const Output& output = GetParam();
  const bool turned = TurnsAQuarter(output.transform);
  const int width = turned ? output.height : output.width, height = turned ? output.width : output.height;
  const Picture desktop = Wallpaper(width, height);
  HeadlessSway sway({.width = output.width, .height = output.height, .transform = output.transform,
                     .scale = output.scale, .wallpaper = desktop});
  auto screen = std::make_unique<WaylandScreen>(WaylandOptions{.displayName = sway.socket().c_str()});

  // Odd places and sizes: a half-pixel slip at scale 2 would show.
  const Box white{41, 31, 51, 21};
  Put(*screen, white, kWhite);
  const Picture drawn = With(desktop, width, white, kWhite);
  EXPECT_TRUE(SamePicture(EndBatchesUntilShown(*screen, sway, drawn), drawn, width));

  const Box seeThrough{white.x, white.y, 25, white.h};
  Put(*screen, seeThrough, kRestored);
  Picture restored = drawn;
  RestoreBlock(restored, desktop, width, seeThrough.x, seeThrough.y, seeThrough.w, seeThrough.h);
  EXPECT_TRUE(SamePicture(EndBatchesUntilShown(*screen, sway, restored), restored, width));

  screen.reset();
  EXPECT_TRUE(SamePicture(sway.waitForScreen(desktop), desktop, width)) << "the overlay stayed";
}

std::vector<std::string> Sorted(const std::vector<Box>& boxes) {
  std::vector<std::string> text;
  for (const Box& b : boxes) {
    text.push_back(std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h));
  }
  std::sort(text.begin(), text.end());
  return text;
}

TEST_F(OverlayTest, ACommitDamagesOnlyWhatChangedAndNoChangeSendsNone) {
  const Picture desktop = Wallpaper(320, 200);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = desktop});
  ProtocolLog log;
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  const Box first{10, 10, 20, 20};
  Put(screen, first, kWhite);
  Picture expected = With(desktop, 320, first, kWhite);
  ASSERT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, expected), expected, 320));
  EXPECT_EQ(Sorted(Damage(log.newRequests())), Sorted({first}));

  for (int tick = 0; tick < 5; ++tick) screen.endBatch();
  Put(screen, first, kWhite);  // the same pixels again
  screen.endBatch();
  EXPECT_EQ(Commits(log.newRequests()), 0) << "a commit went out with nothing changed";

  // One batch: the same drawing again but for one pixel, two new ones. One
  // commit, whenever the compositor lets the buffers go, damaging just those.
  std::vector<Pixel> again(400, kWhite);
  again[7 * 20 + 5] = 0x0000FF;
  screen.put({first.x, first.y, first.w, first.h}, again.data());
  const Box second{100, 50, 8, 8}, third{200, 150, 3, 30};
  Put(screen, second, 0x0000FF);
  Put(screen, third, 0xFF0000);
  expected = With(With(With(expected, 320, {15, 17, 1, 1}, 0x0000FF), 320, second, 0x0000FF), 320, third, 0xFF0000);
  EXPECT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, expected), expected, 320));
  const std::vector<std::string> requests = log.newRequests();
  EXPECT_EQ(Commits(requests), 1);
  EXPECT_EQ(Sorted(Damage(requests)), Sorted({{15, 17, 1, 1}, second, third}));
}

TEST_F(OverlayTest, QuickDrawingsFlushedWithoutWaitingEndShowingTheLast) {
  const Picture desktop = Wallpaper(320, 200);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = desktop});
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  // A box walks right, each step erasing the last: buffers are reused while
  // the compositor may still hold them.
  Box box{0, 90, 12, 12};
  for (int step = 0; step < 80; ++step) {
    Put(screen, box, kRestored);
    box.x += 3;
    Put(screen, box, kWhite);
    screen.endBatch();
  }
  const Picture last = With(desktop, 320, box, kWhite);
  EXPECT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, last), last, 320));
}

// Rss of the mapping that holds `address`, in kB, from /proc/self/smaps.
long ResidentKilobytes(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = where >= from && where < to;
    } else if (inside && line.starts_with("Rss:")) {
      return std::stol(line.substr(4));
    }
  }
  return -1;
}

TEST_F(OverlayTest, UntouchedOverlayPagesStayOutOfMemory) {
  const Picture desktop = Wallpaper(1280, 800);
  HeadlessSway sway({.width = 1280, .height = 800, .wallpaper = desktop});
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  const Box figure{600, 400, 6, 12};
  Put(screen, figure, kWhite);
  const Picture expected = With(desktop, 1280, figure, kWhite);
  ASSERT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, expected), expected, 1280));

  for (int index = 0; index < 2; ++index) {
    const ShmBuffer& buffer = screen.overlay()->buffer(index);
    const long resident = ResidentKilobytes(buffer.bytes());
    RecordProperty("resident_kB_buffer_" + std::to_string(index), std::to_string(resident));
    std::printf("overlay buffer %d: %ld kB resident of %zu kB\n", index, resident, buffer.size() / 1024);
    // Twelve rows of 5120 bytes: at most 16 pages.
    EXPECT_LE(resident, 64) << "buffer " << index << " of " << buffer.size() / 1024 << " kB";
  }
}

}  // namespace
}  // namespace deskdig::testing
