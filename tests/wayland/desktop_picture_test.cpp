// A picture of the whole desktop gives the game's output only where it shows
// the layout at that output's own pixels: then the output's part is found
// wherever the output lies, left, right or above the layout's origin; a
// picture scaled for another output, or to any other size, gives nothing.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/wayland/desktop_picture.h"

namespace deskdig {
namespace {

struct Case {
  const char* name;
  OutputPlace place;
  int pictureWidth, pictureHeight;
  std::optional<PixelRect> part;
  friend void PrintTo(const Case& value, std::ostream* out) { *out << value.name; }
};

class OutputInDesktopPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(OutputInDesktopPictureTest, FindsThePartOrNothing) {
  const Case& c = GetParam();
  EXPECT_EQ(OutputInDesktopPicture(c.place, c.pictureWidth, c.pictureHeight), c.part);
}

// Two outputs side by side: A (320x200 pixels) at the origin, B (240x150) right of it.
constexpr LayoutRect kA{0, 0, 320, 200}, kB{320, 0, 240, 150}, kBoth{0, 0, 560, 200};

INSTANTIATE_TEST_SUITE_P(
    Places, OutputInDesktopPictureTest,
    ::testing::Values(
        Case{"TheOnlyOutput", {320, 200, kA, kA}, 320, 200, PixelRect{0, 0, 320, 200}},
        Case{"TheOnlyOutputScaledDown", {320, 200, kA, kA}, 160, 100, std::nullopt},
        Case{"TheOnlyOutputTooWide", {320, 200, kA, kA}, 321, 200, std::nullopt},
        Case{"TheFirstOfTwo", {320, 200, kA, kBoth}, 560, 200, PixelRect{0, 0, 320, 200}},
        Case{"TheSecondOfTwo", {240, 150, kB, kBoth}, 560, 200, PixelRect{320, 0, 240, 150}},
        Case{"TheSecondOfTwoInAPictureOfTheFirstAlone", {240, 150, kB, kBoth}, 320, 200, std::nullopt},
        // Left of and above the origin: the picture starts at the layout's corner.
        Case{"LeftAndAboveTheOrigin", {100, 80, {-100, -80, 100, 80}, {-100, -80, 420, 280}}, 420, 280,
             PixelRect{0, 0, 100, 80}},
        Case{"TheOriginOutputOfALayoutReachingLeft", {320, 200, kA, {-100, -80, 420, 280}}, 420, 280,
             PixelRect{100, 80, 320, 200}},
        // At scale 2 (160x100 units, 320x200 pixels) beside one at scale 1: a
        // picture at 2 pixels a unit (grim's, the largest scale) is exact for
        // the first, and only a blown-up picture of the second.
        Case{"TheDoubleScaleOneInAPictureAtItsScale", {320, 200, {0, 0, 160, 100}, {0, 0, 400, 150}}, 800, 300,
             PixelRect{0, 0, 320, 200}},
        Case{"TheSingleScaleOneInAPictureAtTheOthers", {240, 150, {160, 0, 240, 150}, {0, 0, 400, 150}}, 800, 300,
             std::nullopt},
        Case{"TheSingleScaleOneInAPictureAtItsScale", {240, 150, {160, 0, 240, 150}, {0, 0, 400, 150}}, 400, 150,
             PixelRect{160, 0, 240, 150}},
        // 1.5: 300x200 units of 450x300 pixels; a place between two pixels cannot be exact.
        Case{"AFractionalScaleOnWholePixels", {450, 300, {200, 0, 300, 200}, {0, 0, 500, 200}}, 750, 300,
             PixelRect{300, 0, 450, 300}},
        Case{"AFractionalScaleBetweenPixels", {450, 300, {201, 0, 300, 200}, {0, 0, 501, 200}}, 752, 300,
             std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace deskdig
