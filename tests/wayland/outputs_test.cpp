// The game's screen is the output asked for by name: read there, drawn there,
// nothing of it on the others; a name no output has is refused in one line that
// names the outputs there are; the chosen output's scale is told. An output that
// changes under the play (mode, transform, scale) ends it with one line, the
// overlay gone; a change of another output does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game_on_screen.h"
#include "headless_sway.h"
#include "pictures.h"
#include "platform/wayland/desktop_picture.h"
#include "platform/wayland/wayland_screen.h"
#include "port/screen_backend.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

using namespace std::chrono_literals;

// A picture no part of Wallpaper() can pass for: a read of the wrong output
// shows.
Picture OtherWallpaper(int width, int height) {
  const Picture base = Wallpaper(width, height);
  // XOR with 0xFFFFFF flips each of the low 24 bits, so every pixel differs from the wallpaper's
  // pixel at the same place. For example, 0x00102030 becomes 0x00EFDFCF, so a capture of the wrong
  // output cannot match pixel for pixel.
  return PictureOf(width, height, [&](int x, int y) { return base[static_cast<std::size_t>(y) * width + x] ^ 0xFFFFFFu; });
}

void Put(WaylandScreen& screen, const Box& box, Pixel value) {
  // One value repeated over the box, packed row after row with no gap. The count is widened to
  // size_t before multiplying, so a 51x21 box gives 1071 pixels.
  const std::vector<Pixel> pixels(static_cast<std::size_t>(box.w) * box.h, value);
  screen.put({box.x, box.y, box.w, box.h}, pixels.data());
}

// The picture is taken by value, so the caller's copy stays as it was and the result is the
// expected screen after one put.
Picture With(Picture picture, int width, const Box& box, Pixel value) {
  FillRect(picture, width, box.x, box.y, box.w, box.h, value);
  return picture;
}

// Ends a batch and reads the output until the read equals `expected` or 5 s pass. It returns the
// last read either way, so the caller's SamePicture reports the difference on a timeout.
Picture EndBatchesUntilShown(WaylandScreen& screen, HeadlessSway& sway, const Picture& expected,
                             const std::string& output = "") {
  Picture shown;
  // WaitFor's result is dropped on purpose: the caller's comparison of the returned picture
  // decides pass or fail.
  WaitFor(5000ms, [&] {
    // The batch is ended before each read, so a put still held in the batch gets its chance to
    // reach the compositor.
    screen.endBatch();
    shown = sway.readScreen(output);
    return shown == expected;
  });
  return shown;
}

class OutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without what HeadlessSway::Missing names, the test is skipped rather than failed.
    if (const std::string missing = HeadlessSway::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

// The parameter is the second output's scale.
class SecondOutputTest : public OutputsTest, public ::testing::WithParamInterface<int> {};

// At scale 2 too: the overlay is in the output's pixels, one for one, where a
// half-pixel slip would show at the drawing's odd places and sizes.
INSTANTIATE_TEST_SUITE_P(Outputs, SecondOutputTest, ::testing::Values(1, 2),
                         [](const auto& test) { return "Scale" + std::to_string(test.param); });

TEST_P(SecondOutputTest, TheNamedSecondOutputIsReadAndDrawnOnAndTheFirstIsLeftAlone) {
  const Picture first = Wallpaper(320, 200), second = OtherWallpaper(240, 150);
  // Only the second output has a scale set. With a parameter of 2, the first output's scale is
  // left to HeadlessSway and the second one's differs from it.
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = first,
                     .moreOutputs = {{.width = 240, .height = 150, .scale = GetParam(), .wallpaper = second}}});
  auto screen = std::make_unique<WaylandScreen>(
      WaylandOptions{.displayName = sway.socket().c_str(), .output = "HEADLESS-2"});
  // The size is the output's 240x150 pixels even at scale 2. Put boxes below are in these pixels.
  ASSERT_EQ(screen->size(), (PixelSize{240, 150}));
  const std::unique_ptr<ScreenPicture> picture = screen->capture();
  std::vector<Pixel> read(240 * 150);
  // The stride is 240, the picture's own width, so the rows land packed in `read`.
  picture->read({0, 0, 240, 150}, read.data(), 240);
  EXPECT_TRUE(SamePicture(read, second, 240)) << "the capture is not the second output";

  // An odd place and odd sizes, so a rounding slip at scale 2 would move an edge.
  const Box box{37, 101, 51, 21};
  Put(*screen, box, kWhite);
  const Picture drawn = With(second, 240, box, kWhite);
  EXPECT_TRUE(SamePicture(EndBatchesUntilShown(*screen, sway, drawn, "HEADLESS-2"), drawn, 240));
  // The first output is read once the second already shows the drawing, so the drawing had its
  // chance to land there.
  EXPECT_TRUE(SamePicture(sway.readScreen("HEADLESS-1"), first, 320)) << "the first output shows the drawing";

  // Destroying the screen must take the overlay off. waitForScreen then waits for the bare
  // wallpaper.
  screen.reset();
  EXPECT_TRUE(SamePicture(sway.waitForScreen(second, "HEADLESS-2"), second, 240)) << "the overlay stayed";
}

class WholeDesktopReadTest : public OutputsTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Outputs, WholeDesktopReadTest, ::testing::Values("HEADLESS-1", "HEADLESS-2"));

// A reader of the whole desktop, as the desktop portal's is (grim, reading
// every output, is what sway's portal runs), told where the output lies.
TEST_P(WholeDesktopReadTest, GivesTheChosenOutputsPart) {
  const Picture first = Wallpaper(320, 200), second = OtherWallpaper(240, 150);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = first,
                     .moreOutputs = {{.width = 240, .height = 150, .wallpaper = second}}});
  // The test's parameter is the output's name. Sizes and the expected picture follow from it.
  const bool wantsSecond = std::string(GetParam()) == "HEADLESS-2";
  WaylandScreen screen({.displayName = sway.socket().c_str(),
                        .output = GetParam(),
                        .capture = CaptureWay::Portal,
                        .portalOutputCapture = [&](const OutputPlace& place, Pixel* out) {
                          // readAnyScreen sets `width`. The height comes from the pixel count,
                          // which assumes whole rows.
                          int width = 0;
                          const Picture desktop = sway.readAnyScreen("", width);
                          const int height = static_cast<int>(desktop.size()) / width;
                          // OutputInDesktopPicture places the output inside the desktop picture.
                          // An empty result becomes a WaylandError from the capture callback.
                          const std::optional<PixelRect> part = OutputInDesktopPicture(place, width, height);
                          if (!part) throw WaylandError("not the desktop at the output's pixels");
                          const Picture mine = PartOf(desktop, width, {part->x, part->y, part->w, part->h});
                          // `out` must hold part->w * part->h pixels. The test only checks that
                          // this equals the chosen output's size.
                          std::copy(mine.begin(), mine.end(), out);
                        }});
  // Expected size is 240x150 for HEADLESS-2 and 320x200 for HEADLESS-1.
  const int width = wantsSecond ? 240 : 320, height = wantsSecond ? 150 : 200;
  ASSERT_EQ(screen.size(), (PixelSize{width, height}));
  std::vector<Pixel> read(static_cast<std::size_t>(width) * height);
  screen.capture()->read({0, 0, width, height}, read.data(), static_cast<std::size_t>(width));
  EXPECT_TRUE(SamePicture(read, wantsSecond ? second : first, width));
}

TEST_F(OutputsTest, ANameNoOutputHasIsRefusedInOneLineNamingTheOutputs) {
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = Wallpaper(320, 200),
                     .moreOutputs = {{.width = 240, .height = 150, .wallpaper = Wallpaper(240, 150)}}});
  try {
    // The name carries control bytes (\x1b, \x07). Construction must throw, so the FAIL line after
    // it is reached only if a screen was made.
    WaylandScreen screen({.displayName = sway.socket().c_str(), .output = "HDMI-A-1\x1b]0;owned\x07"});
    FAIL() << "an output of that name was chosen";
  } catch (const WaylandError& error) {
    const std::string line = error.what();
    // One line: no newline may be in the message.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << "the name asked for reached the line unescaped: " << line;
    // The asked-for name must appear with its control bytes written out as escape text, backslash
    // included.
    EXPECT_NE(line.find("HDMI-A-1\\x1b]0;owned\\x07"), std::string::npos) << line;
    // The outputs there are, listed comma-separated in order.
    EXPECT_NE(line.find("HEADLESS-1, HEADLESS-2"), std::string::npos) << line;
  }
}

// One scale case: `chosen` is the output name given to the screen, "" for none, and `told` is the
// desktopScale expected.
struct Scales {
  const char* name;
  int first, second;  // the outputs' scales
  const char* chosen;
  int told;
  // Lets gtest print the case by its name instead of its bytes.
  friend void PrintTo(const Scales& value, std::ostream* out) { *out << value.name; }
};

class DesktopScaleTest : public OutputsTest, public ::testing::WithParamInterface<Scales> {};

// The "Two" case shows that no name means the first output. "OneOnTheChosenSecond" shows that the
// scale comes from the chosen output, not the larger of the two.
INSTANTIATE_TEST_SUITE_P(Outputs, DesktopScaleTest,
                         ::testing::Values(Scales{"One", 1, 1, "", 1}, Scales{"Two", 2, 1, "", 2},
                                           Scales{"TwoOnTheChosenSecond", 1, 2, "HEADLESS-2", 2},
                                           Scales{"OneOnTheChosenSecond", 2, 1, "HEADLESS-2", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(DesktopScaleTest, IsTheChosenOutputsScaleAndTheSizeStaysInPixels) {
  const Scales& scales = GetParam();
  HeadlessSway sway({.width = 320, .height = 200, .scale = scales.first, .wallpaper = Wallpaper(320, 200),
                     .moreOutputs = {{.width = 240, .height = 160, .scale = scales.second, .wallpaper = Wallpaper(240, 160)}}});
  WaylandScreen screen({.displayName = sway.socket().c_str(), .output = scales.chosen});
  EXPECT_EQ(screen.desktopScale(), scales.told);
  // The size is never divided by the scale: the first output at scale 2 still gives 320x200.
  EXPECT_EQ(screen.size(), std::string(scales.chosen).empty() ? (PixelSize{320, 200}) : (PixelSize{240, 160}));
}

struct Change {
  const char* name;
  // Appended after the first three words to make the full command.
  std::vector<std::string> swaymsg;  // after `swaymsg output HEADLESS-1`
  // In the line. Wayland counts a turn counter-clockwise, sway's
  // configuration clockwise: sway's 90 is Wayland's 270.
  const char* told;
  friend void PrintTo(const Change& value, std::ostream* out) { *out << value.name; }
};

class OutputChangeTest : public OutputsTest, public ::testing::WithParamInterface<Change> {};

// Each case's `told` is the fragment the ending line must hold. Transform 90 is expected as 270
// because of the counting noted at `told`.
INSTANTIATE_TEST_SUITE_P(Outputs, OutputChangeTest,
                         ::testing::Values(Change{"Scale", {"scale", "2"}, "its scale 1 -> 2"},
                                           Change{"Mode", {"mode", "400x240"}, "its mode 320x200 -> 400x240"},
                                           Change{"Transform", {"transform", "90"}, "its transform normal -> 270"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Whether `picture` holds a 10x10 block of white anywhere: what is left of the
// 51x21 white drawing, however the compositor scaled or turned it.
bool HoldsWhiteBlock(const Picture& picture, int width) {
  // The height is derived from the pixel count and `width`.
  const int height = static_cast<int>(picture.size()) / width;
  // Windows start every 5 pixels, so any white area at least 14 pixels each way holds one. For the
  // box at y 31..51, the window from y 35 lies inside.
  for (int y = 0; y + 10 <= height; y += 5) {
    for (int x = 0; x + 10 <= width; x += 5) {
      bool white = true;
      for (int dy = 0; dy < 10 && white; ++dy) {
        // The two inner loops stop at the first pixel that is not white.
        for (int dx = 0; dx < 10 && white; ++dx) white = picture[static_cast<std::size_t>(y + dy) * width + x + dx] == kWhite;
      }
      if (white) return true;
    }
  }
  return false;
}

TEST_P(OutputChangeTest, EndsThePlayInOneLineWithTheOverlayGone) {
  const Change& change = GetParam();
  const Picture desktop = Wallpaper(320, 200);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = desktop});
  // No output is named, with HEADLESS-1 the only one.
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  const Box box{41, 31, 51, 21};
  Put(screen, box, kWhite);
  const Picture drawn = With(desktop, 320, box, kWhite);
  ASSERT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, drawn), drawn, 320));
  // Events caused by the game's own commits must not count as news.
  EXPECT_FALSE(screen.news().redo) << "the compositor's answers to the game's own drawing";

  std::vector<std::string> command = {"swaymsg", "output", "HEADLESS-1"};
  command.insert(command.end(), change.swaymsg.begin(), change.swaymsg.end());
  // run gives the command's exit status. On failure, the compositor's log is shown.
  ASSERT_EQ(sway.run(command), 0) << sway.log();
  // A game sleeping between ticks wakes for it.
  EXPECT_TRUE(WaitFor(5000ms, [&] { return screen.news().redo; })) << "the change is news";
  std::string line;
  // The next endBatch after the change throws WaylandOutputChanged, and its message is kept. Other
  // exceptions propagate.
  WaitFor(5000ms, [&] {
    try {
      screen.endBatch();
    } catch (const WaylandOutputChanged& changed) {
      line = changed.what();
    }
    return !line.empty();
  });
  ASSERT_FALSE(line.empty()) << "the play went on on the changed output";
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_NE(line.find("the output HEADLESS-1 changed while playing"), std::string::npos) << line;
  // For example, "its mode 320x200 -> 400x240" for the Mode case.
  EXPECT_NE(line.find(change.told), std::string::npos) << line;

  // Ended for good: a later drawing shows nothing, a later batch says it again.
  Put(screen, {100, 100, 40, 40}, kWhite);
  // After the change line, every later endBatch throws WaylandConnectionLost instead.
  EXPECT_THROW(screen.endBatch(), WaylandConnectionLost);
  Picture shown;
  int width = 0;
  const bool clean = WaitFor(5000ms, [&] {
    // readAnyScreen returns the width because a mode or transform change alters it, for example
    // 400 in the Mode case.
    shown = sway.readAnyScreen("HEADLESS-1", width);
    return !HoldsWhiteBlock(shown, width);
  });
  EXPECT_TRUE(clean) << "the overlay stayed on the changed output";
}

TEST_F(OutputsTest, AnotherOutputsChangeLeavesThePlayGoing) {
  const Picture first = Wallpaper(320, 200), second = OtherWallpaper(240, 150);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = first,
                     .moreOutputs = {{.width = 240, .height = 150, .wallpaper = second}}});
  WaylandScreen screen({.displayName = sway.socket().c_str(), .output = "HEADLESS-2"});
  Put(screen, {10, 10, 20, 20}, kWhite);
  const Picture drawn = With(second, 240, {10, 10, 20, 20}, kWhite);
  ASSERT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, drawn, "HEADLESS-2"), drawn, 240));

  // Only the first output changes, while the play is on the second.
  ASSERT_EQ(sway.run({"swaymsg", "output", "HEADLESS-1", "scale", "2"}), 0) << sway.log();
  const Picture more = With(drawn, 240, {100, 50, 30, 30}, kWhite);
  Put(screen, {100, 50, 30, 30}, kWhite);
  // A later drawing on the second output must still show, and the batch must not throw.
  EXPECT_NO_THROW(EXPECT_TRUE(SamePicture(EndBatchesUntilShown(screen, sway, more, "HEADLESS-2"), more, 240)));
  // About 400 ms of further batches, so an event from the change that arrives late would still be
  // met and would throw here.
  for (int tick = 0; tick < 20; ++tick) {
    EXPECT_NO_THROW(screen.endBatch());
    std::this_thread::sleep_for(20ms);
  }
}

// The sky the game plays in on the second output, with a floor to stand on.
Picture SkyAndFloor(int width, int height) {
  // The bottom 40 rows are the floor. At a height of 260, these are rows 220..259, and the rows
  // above are sky.
  return PictureOf(width, height, [&](int, int y) { return y >= height - 40 ? Pixel{0x002B5A8Bu} : Pixel{0x00A56E3Au}; });
}

TEST_F(OutputsTest, TheGamePlaysOnTheSecondOutputOnly) {
  const Picture first = Wallpaper(320, 200), second = SkyAndFloor(400, 260);
  HeadlessSway sway({.width = 320, .height = 200, .wallpaper = first,
                     .moreOutputs = {{.width = 400, .height = 260, .wallpaper = second}}});
  WaylandScreen screen({.displayName = sway.socket().c_str(), .output = "HEADLESS-2"});
  // The game runs on `screen`, whose output is HEADLESS-2.
  GameOnScreen game(screen);
  game.start();
  // The figure falls from the top centre onto the floor.
  const Box centre{170, 100, 60, 120};
  Picture shown;
  const bool drawn = WaitFor(10000ms, [&] {
    // Each round advances the game by tick(10) before reading.
    game.tick(10);
    shown = sway.readScreen("HEADLESS-2");
    // Seen once the centre region differs from the bare picture there.
    return PartOf(shown, 400, centre) != PartOf(second, 400, centre);
  });
  EXPECT_TRUE(drawn) << "no figure was seen in the second output's top centre";
  const Box onTheFloor{180, 214, 40, 6};  // its feet's last rows above the floor
  const bool landed = WaitFor(10000ms, [&] {
    game.tick(10);
    shown = sway.readScreen("HEADLESS-2");
    return PartOf(shown, 400, onTheFloor) != PartOf(second, 400, onTheFloor);
  });
  EXPECT_TRUE(landed) << "no figure came to stand on the second output's floor";
  EXPECT_TRUE(SamePicture(sway.readScreen("HEADLESS-1"), first, 320)) << "the game drew on the first output";
  // Only when the variable is set, and only if grim succeeds, is a shot of the second output
  // copied to that path.
  if (const char* shot = std::getenv("DESKDIG_SHOT_OUTPUT2")) {
    const std::string file = sway.directory() + "/output2.png";
    if (sway.run({"grim", "-o", "HEADLESS-2", file}) == 0) {
      std::filesystem::copy_file(file, shot, std::filesystem::copy_options::overwrite_existing);
    }
  }
}

}  // namespace
}  // namespace deskdig::testing
