// The screen read once at the start is what the user sees: the wallpaper the
// test painted, pixel for pixel, whichever way the output is turned, and what
// grim, reading the same output, gets. The picture is handed to the port once,
// not copied, and the game's start reads only the parts it needs of it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game_on_screen.h"
#include "headless_sway.h"
#include "pictures.h"
#include "platform/wayland/wayland_screen.h"
#include "port/screen_backend.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

struct Output {
  const char* name;
  int width, height;  // the mode
  const char* transform;
  friend void PrintTo(const Output& value, std::ostream* out) { *out << value.name; }
};

class ScreenReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = HeadlessSway::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

class ScreenReadOnOutputTest : public ScreenReadTest, public ::testing::WithParamInterface<Output> {};

// Odd sizes, so that no row or column maps onto itself when turned.
INSTANTIATE_TEST_SUITE_P(Outputs, ScreenReadOnOutputTest,
                         ::testing::Values(Output{"Upright", 203, 151, "normal"}, Output{"QuarterTurn", 203, 151, "90"},
                                           Output{"HalfTurn", 203, 151, "180"},
                                           Output{"ThreeQuarterTurn", 203, 151, "270"},
                                           Output{"MirroredQuarterTurn", 203, 151, "flipped-90"}),
                         [](const auto& test) { return std::string(test.param.name); });

// What `picture` gives for `part`, read as the port reads: into rows `stride`
// pixels apart. Pixels of the rows beyond part.w must stay as they were.
Picture ReadPart(ScreenPicture& picture, const Box& part, int stride) {
  constexpr Pixel kUntouched = 0x01ABCDEFu;  // no colour the screen can have
  std::vector<Pixel> rows(static_cast<std::size_t>(stride) * part.h, kUntouched);
  picture.read({part.x, part.y, part.w, part.h}, rows.data(), static_cast<std::size_t>(stride));
  for (int y = 0; y < part.h; ++y) {
    for (int x = part.w; x < stride; ++x) {
      EXPECT_EQ(rows[static_cast<std::size_t>(y) * stride + x], kUntouched) << "written beyond the part at row " << y;
    }
  }
  return PictureOf(part.w, part.h, [&](int x, int y) { return rows[static_cast<std::size_t>(y) * stride + x]; });
}

TEST_P(ScreenReadOnOutputTest, TheCaptureIsTheWallpaperPixelForPixel) {
  const Output& output = GetParam();
  const bool turned = TurnsAQuarter(output.transform);
  const int width = turned ? output.height : output.width, height = turned ? output.width : output.height;
  const Picture wallpaper = Wallpaper(width, height);
  HeadlessSway sway({.width = output.width, .height = output.height, .transform = output.transform,
                     .wallpaper = wallpaper});
  ASSERT_TRUE(SamePicture(sway.readScreen(), wallpaper, width)) << "grim does not see the wallpaper";

  auto screen = std::make_unique<WaylandScreen>(WaylandOptions{.displayName = sway.socket().c_str()});
  ASSERT_EQ(screen->size(), (PixelSize{width, height}));
  const std::unique_ptr<ScreenPicture> picture = screen->capture();
  ASSERT_NE(picture, nullptr);
  // Whole, and in parts as the port's tiles ask for them: inner, along an
  // edge, the last pixel, a tile reaching past no edge.
  const Box whole{0, 0, width, height};
  for (const Box& part : {whole, Box{10, 7, width - 20, height - 14}, Box{0, 5, 1, height - 5},
                          Box{width - 1, height - 1, 1, 1}, Box{37, 64, 64, 64}}) {
    SCOPED_TRACE(std::to_string(part.x) + "," + std::to_string(part.y) + " " + std::to_string(part.w) + "x" +
                 std::to_string(part.h));
    EXPECT_TRUE(SamePicture(ReadPart(*picture, part, part.w + 5), PartOf(wallpaper, width, part), part.w));
  }

  // Read again now, the screen would show the game's own drawing: the one
  // picture there is has been handed over.
  EXPECT_THROW(screen->capture(), WaylandError);
  // The picture holds its own pixels: the port may keep it after the back end.
  screen.reset();
  EXPECT_TRUE(SamePicture(ReadPart(*picture, whole, width), wallpaper, width));
}

// The process's resident memory at its highest since the last ResetPeak, in kB.
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}
// The peak starts again from what is resident now. Memory the heap keeps free
// (from earlier tests in the process) is given back first: a copy made in it
// would cost nothing the peak could see.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Under AddressSanitizer every allocation carries its redzones and freed memory
// waits in quarantine: the peaks say nothing about the program's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

TEST_F(ScreenReadTest, TheGameStartsOnOnePictureOfTheScreenAndReadsOnlyWhatItNeeds) {
  constexpr int kWidth = 1280, kHeight = 800;
  constexpr long kScreenKilobytes = kWidth * kHeight * 4 / 1024;
  const Picture wallpaper = Wallpaper(kWidth, kHeight);
  HeadlessSway sway({.width = kWidth, .height = kHeight, .wallpaper = wallpaper});

  ResetPeak();
  const long before = ResidentKilobytes();
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  const long atConstruction = PeakKilobytes() - before;
  // The compositor's frame in shared memory and the picture made of it, for
  // the moment of the conversion; the frame goes once it is read.
  if (kMemoryMeasured) {
    EXPECT_LT(atConstruction, 2 * kScreenKilobytes + 1024) << "kB at the peak of the screen read";
  }

  GameOnScreen game(screen);
  ResetPeak();
  const long beforeStart = ResidentKilobytes();
  TForm1& form = game.start();
  const long atStart = PeakKilobytes() - beforeStart;
  // The world snapshot is screen-sized, but its tiles are read from the
  // picture only where the game looks (the background sample, the entry row).
  if (kMemoryMeasured) {
    EXPECT_LT(atStart, kScreenKilobytes / 4) << "kB at the peak of the game's start";
  }
  RecordProperty("peak_kB_screen_read", std::to_string(atConstruction));
  RecordProperty("peak_kB_game_start", std::to_string(atStart));
  std::printf("screen of %ld kB: peak %ld kB more at the screen read, %ld kB more at the game's start\n",
              kScreenKilobytes, atConstruction, atStart);

  EXPECT_TRUE(SamePicture(WorldPicture(form), wallpaper, kWidth)) << "the world snapshot";
  EXPECT_EQ(screen.overlay(), nullptr) << "the start drew";
}

}  // namespace
}  // namespace deskdig::testing
