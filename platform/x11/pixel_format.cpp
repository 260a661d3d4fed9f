/*
 * Decodes the raw pixels of an X image into 0x00bbggrr values, and builds the encoder that goes
 * the other way. The converter's constructor rejects layouts it cannot read, then derives each
 * channel's shift and width from its mask. convertRow either swaps bytes directly for the common
 * 32-bit layout or assembles each raw value from bytes in the server's order and widens each
 * channel. The encoder keeps only shift and width per channel, and its inline Narrow places each
 * 8-bit value back into the mask.
 */
#include "platform/x11/pixel_format.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace deskdig {

PixelConverter::PixelConverter(const PixelLayout& layout) : layout_(layout) {
  const int bpp = layout.bitsPerPixel;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    throw std::invalid_argument("cannot read images of " + std::to_string(bpp) + " bits per pixel");
  }
  // An empty mask is refused here, since ChannelOf would otherwise get a shift of 32 from
  // std::countr_zero.
  if (layout.redMask == 0 || layout.greenMask == 0 || layout.blueMask == 0) {
    throw std::invalid_argument("the visual has an empty colour mask");
  }
  red_ = ChannelOf(layout.redMask);
  green_ = ChannelOf(layout.greenMask);
  blue_ = ChannelOf(layout.blueMask);
  common_ = bpp == 32 && !layout.mostSignificantByteFirst && layout.redMask == 0xff0000u &&
            layout.greenMask == 0x00ff00u && layout.blueMask == 0x0000ffu;
}

PixelConverter::Channel PixelConverter::ChannelOf(std::uint32_t mask) {
  // For example, mask 0xf800 gives shift 11 and width 5.
  const int shift = std::countr_zero(mask);
  return {mask, shift, std::countr_one(mask >> shift)};
}

std::uint32_t PixelConverter::Widen(const Channel& channel, std::uint32_t raw) {
  std::uint32_t v = (raw & channel.mask) >> channel.shift;
  const int bits = channel.bits;
  // Wider channels keep their top 8 bits: a 10-bit channel is shifted down by 2.
  if (bits >= 8) return (v >> (bits - 8)) & 0xffu;
  // Repeat the bits downwards: 5-bit 10110 becomes 10110101.
  v <<= 8 - bits;
  // A 1-bit channel set to 1 becomes 10000000, then ORs in shifts of 1, 2 and 4 to reach 0xff.
  for (int filled = bits; filled < 8; filled *= 2) v |= v >> filled;
  return v & 0xffu;
}

Pixel PixelConverter::convert(std::uint32_t raw) const {
  return Widen(red_, raw) | Widen(green_, raw) << 8 | Widen(blue_, raw) << 16;
}

std::uint32_t PixelConverter::rawAt(const unsigned char* p) const {
  const int bytes = layout_.bitsPerPixel / 8;
  std::uint32_t raw = 0;
  if (layout_.mostSignificantByteFirst) {
    // For 24 bits, bytes 11 22 33 read as 0x112233 here, and as 0x332211 in the other branch.
    for (int i = 0; i < bytes; ++i) raw = raw << 8 | p[i];
  } else {
    for (int i = bytes - 1; i >= 0; --i) raw = raw << 8 | p[i];
  }
  return raw;
}

void PixelConverter::convertRow(const unsigned char* row, int count, Pixel* out) const {
  if (common_) {
    // The usual depth-24 layout, bytes b, g, r, undefined: swap red and blue.
    for (int i = 0; i < count; ++i, row += 4) {
      // Least significant byte first, so byte 0 is blue and byte 2 is red.
      out[i] = static_cast<Pixel>(row[2]) | static_cast<Pixel>(row[1]) << 8 | static_cast<Pixel>(row[0]) << 16;
    }
    return;
  }
  const int bytes = layout_.bitsPerPixel / 8;
  for (int i = 0; i < count; ++i, row += bytes) out[i] = convert(rawAt(row));
}

PixelEncoder::PixelEncoder(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                           std::uint32_t alphaMask)
    : alpha_(alphaMask) {
  if (redMask == 0 || greenMask == 0 || blueMask == 0) throw std::invalid_argument("the visual has an empty colour mask");
  red_ = ChannelOf(redMask);
  green_ = ChannelOf(greenMask);
  blue_ = ChannelOf(blueMask);
}

PixelEncoder::Channel PixelEncoder::ChannelOf(std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  // The width is capped at 16, so the shift by 16 minus the width in Narrow never goes negative.
  return {shift, std::min(16, std::countr_one(mask >> shift))};
}

}  // namespace deskdig
