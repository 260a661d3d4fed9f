// A screen read in any of the formats and layouts a compositor may hand over
// becomes the same picture: the one the user sees. Checked on a 3x2 frame whose
// six pixels are told apart, written out by hand for every turn.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/wayland/pixel_formats.h"

namespace deskdig::testing {
namespace {

// The frame as scanned out, letters for pixels:  a b c
//                                                 d e f
// Each letter's colour is 0x00bbggrr with all three channels different.
Pixel Colour(char letter) {
  const auto n = static_cast<Pixel>(letter - 'a' + 1);
  return n * 0x10 | (n * 0x10 + 1) << 8 | (n * 0x10 + 2) << 16;
}

// The frame's bytes in `format`, a padding pixel at the end of each row, rows
// bottom first when `yInvert`.
std::vector<std::uint8_t> Frame(std::uint32_t format, bool yInvert) {
  const std::array<std::string, 2> rows = {"abc", "def"};
  std::vector<std::uint8_t> bytes;
  for (int r = 0; r < 2; ++r) {
    for (const char letter : rows[static_cast<std::size_t>(yInvert ? 1 - r : r)] + "?") {
      const Pixel c = letter == '?' ? 0x777777 : Colour(letter);
      const std::uint8_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
      const bool bgrOrder = format == kFormatXrgb8888 || format == kFormatArgb8888;  // little-endian B, G, R, X
      bytes.insert(bytes.end(), {bgrOrder ? blue : red, green, bgrOrder ? red : blue, 0xFF});
    }
  }
  return bytes;
}

struct Turn {
  const char* name;
  std::int32_t transform;
  int width;                // of the picture
  const char* picture;      // row by row
};

// The output shows the frame turned back: a quarter turn (90) scans out the
// picture turned a quarter counter-clockwise, so the picture is the frame
// turned clockwise.
constexpr std::array<Turn, 8> kTurns{{
    {"Normal", 0, 3, "abcdef"},
    {"Quarter", 1, 2, "daebfc"},
    {"Half", 2, 3, "fedcba"},
    {"ThreeQuarters", 3, 2, "cfbead"},
    {"Flipped", 4, 3, "cbafed"},
    {"FlippedQuarter", 5, 2, "adbecf"},
    {"FlippedHalf", 6, 3, "defabc"},
    {"FlippedThreeQuarters", 7, 2, "fcebda"},
}};

TEST(PixelFormatsTest, EveryFormatLayoutAndTurnGivesThePictureTheUserSees) {
  for (const std::uint32_t format : {kFormatXrgb8888, kFormatArgb8888, kFormatXbgr8888, kFormatAbgr8888}) {
    for (const bool yInvert : {false, true}) {
      for (const Turn& turn : kTurns) {
        SCOPED_TRACE(FormatName(format) + (yInvert ? " bottom-up " : " top-down ") + turn.name);
        const std::vector<std::uint8_t> frame = Frame(format, yInvert);
        const FrameLayout layout{format, 3, 2, 16, yInvert, turn.transform};
        ASSERT_EQ(PictureWidth(layout), turn.width);
        std::vector<Pixel> picture(6);
        ConvertFrame(frame.data(), layout, picture.data());
        std::vector<Pixel> expected;
        for (const char* letter = turn.picture; *letter != 0; ++letter) expected.push_back(Colour(*letter));
        EXPECT_EQ(picture, expected);
      }
    }
  }
}

TEST(PixelFormatsTest, FormatsItCannotReadAreNamed) {
  EXPECT_FALSE(CanConvert(0x30335258));  // 'XR30', ten bits a channel
  EXPECT_EQ(FormatName(0x30335258), "XR30");
  EXPECT_EQ(FormatName(kFormatXrgb8888), "XRGB8888");
}

}  // namespace
}  // namespace deskdig::testing
