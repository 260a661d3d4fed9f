// Decoding the X server's pixel layouts into 0x00bbggrr, without a server.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "platform/x11/pixel_format.h"
#include "port/winapi.h"

namespace deskdig {
namespace {

// Fields: bits per pixel, whether the image is MSB first, then the red, green and blue masks.
// Bytes {0x56, 0x34, 0x12, 0x00} read LSB first give 0x00123456, so red 0x12, green 0x34, blue
// 0x56, which come out as 0x00563412.
constexpr PixelLayout kRgb888{32, false, 0xff0000u, 0x00ff00u, 0x0000ffu};
// Half of each: bytes {0x10, 0x84} give 0x8410, so red 16 of 31, green 32 of 63, blue 16 of 31,
// widened to 0x84, 0x82, 0x84.
constexpr PixelLayout kRgb565{16, false, 0xf800u, 0x07e0u, 0x001fu};

struct Case {
  const char* name;
  PixelLayout layout;
  // Bits per pixel divided by eight bytes, in the order the image holds them.
  std::vector<unsigned char> bytes;  // one pixel as it sits in the image
  Pixel expected;
};

TEST(X11PixelFormat, DecodesEveryLayoutTheServerCanSend) {
  const Case cases[] = {
      {"depth 24, LSB first", kRgb888, {0x56, 0x34, 0x12, 0x00}, 0x00563412u},
      {"depth 24, undefined fourth byte set", kRgb888, {0x56, 0x34, 0x12, 0xff}, 0x00563412u},
      {"depth 24, MSB first", {32, true, 0xff0000u, 0x00ff00u, 0x0000ffu}, {0xff, 0x12, 0x34, 0x56}, 0x00563412u},
      {"depth 24, blue in the high byte", {32, false, 0x0000ffu, 0x00ff00u, 0xff0000u}, {0x12, 0x34, 0x56, 0xff},
       0x00563412u},
      {"24 bits per pixel, LSB first", {24, false, 0xff0000u, 0x00ff00u, 0x0000ffu}, {0x56, 0x34, 0x12}, 0x00563412u},
      {"24 bits per pixel, MSB first", {24, true, 0xff0000u, 0x00ff00u, 0x0000ffu}, {0x12, 0x34, 0x56}, 0x00563412u},
      {"565, pure red", kRgb565, {0x00, 0xf8}, 0x000000ffu},
      {"565, pure green", kRgb565, {0xe0, 0x07}, 0x0000ff00u},
      {"565, pure blue", kRgb565, {0x1f, 0x00}, 0x00ff0000u},
      {"565, half of each", kRgb565, {0x10, 0x84}, 0x00848284u},
      {"565, MSB first", {16, true, 0xf800u, 0x07e0u, 0x001fu}, {0x84, 0x10}, 0x00848284u},
      {"555 with the spare top bit set", {16, false, 0x7c00u, 0x03e0u, 0x001fu}, {0xff, 0xff}, 0x00ffffffu},
      {"332, one step of red", {8, false, 0xe0u, 0x1cu, 0x03u}, {0x20}, 0x00000024u},
      {"332, white", {8, false, 0xe0u, 0x1cu, 0x03u}, {0xff}, 0x00ffffffu},
      {"depth 30, half red", {32, false, 0x3ff00000u, 0x000ffc00u, 0x000003ffu}, {0x00, 0x00, 0x00, 0x20},
       0x00000080u},
  };
  for (const Case& c : cases) {
    const PixelConverter converter(c.layout);
    // Starts as CLR_INVALID, which no decoded pixel may equal, so a convertRow that writes nothing
    // fails the check.
    Pixel out = CLR_INVALID;
    // Arguments: source bytes, pixel count, destination row.
    converter.convertRow(c.bytes.data(), 1, &out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(X11PixelFormat, RowsHonourThePixelSize) {
  // Three 565 pixels in a row: each decoded from its own two bytes.
  const unsigned char row[] = {0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00};
  // Zeroed so a pixel left unwritten shows as black, not as garbage.
  Pixel out[3] = {};
  PixelConverter(kRgb565).convertRow(row, 3, out);
  EXPECT_EQ(out[0], 0x000000ffu);
  EXPECT_EQ(out[1], 0x0000ff00u);
  EXPECT_EQ(out[2], 0x00ff0000u);
}

TEST(X11PixelFormat, NoPixelReadsAsInvalidAndNarrowChannelsKeepTheirTopBits) {
  const PixelConverter depth24(kRgb888), depth16(kRgb565);
  // A fixed seed makes any failing value repeat from run to run.
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const Pixel p = depth24.convert(static_cast<std::uint32_t>(random()));
    // Whatever the unused top bits of the raw value, the top byte of the result stays zero.
    ASSERT_EQ(p >> 24, 0u);
    ASSERT_NE(p, CLR_INVALID);
  }
  EXPECT_EQ(depth24.convert(0xffffffffu), 0x00ffffffu);
  for (std::uint32_t raw = 0; raw <= 0xffff; ++raw) {
    const Pixel p = depth16.convert(raw);
    // 0x1f widens to 0xff and 0 stays 0, because the low bits are copied from the top bits.
    ASSERT_EQ(p & 0xff, ((raw >> 11) << 3) | ((raw >> 11) >> 2)) << raw;  // red: 5 bits, then its top 3
    ASSERT_EQ((p >> 8 & 0xff) >> 2, (raw >> 5) & 0x3f) << raw;          // green: its 6 bits on top
    ASSERT_EQ((p >> 16 & 0xff) >> 3, raw & 0x1f) << raw;                // blue: its 5 bits on top
  }
}

TEST(X11PixelFormat, RefusesLayoutsItCannotRead) {
  // A layout of one bit per pixel, and one with no green mask, are both refused.
  EXPECT_THROW(PixelConverter({1, false, 1, 1, 1}), std::invalid_argument);
  EXPECT_THROW(PixelConverter({32, false, 0xff0000u, 0, 0xffu}), std::invalid_argument);
}

}  // namespace
}  // namespace deskdig
