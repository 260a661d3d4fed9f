// Turning the raw pixels of an X image into 0x00bbggrr values.
//
// The layout comes from the XImage the server sent (bits per pixel, byte order,
// bytes per line) and the channel masks of the visual, so nothing is assumed about
// the server. Bits outside the three masks (the undefined fourth byte of a 32-bit
// pixel) are dropped, so no result ever has its top byte set and none can equal
// CLR_INVALID. Narrower channels are widened to 8 bits by repeating their bits, so
// full intensity stays 0xff and equal pixels always give equal values.
// No Xlib header here: the layout is plain numbers, testable without a server.
#pragma once

#include <cstdint>

#include "port/screen_backend.h"

namespace deskdig {

struct PixelLayout {
  int bitsPerPixel = 32;  // 8, 16, 24 or 32
  bool mostSignificantByteFirst = false;
  std::uint32_t redMask = 0xff0000u;
  std::uint32_t greenMask = 0x00ff00u;
  std::uint32_t blueMask = 0x0000ffu;
};

class PixelConverter {
 public:
  // Throws std::invalid_argument for a layout it cannot read (another pixel size,
  // an empty mask).
  explicit PixelConverter(const PixelLayout& layout);

  // One pixel value as the server holds it (the value, not its bytes).
  Pixel convert(std::uint32_t raw) const;
  // `count` pixels of one image row starting at `row`.
  void convertRow(const unsigned char* row, int count, Pixel* out) const;

 private:
  struct Channel {
    std::uint32_t mask;
    int shift;  // of the mask's lowest bit
    int bits;   // width of the mask
  };
  static Channel ChannelOf(std::uint32_t mask);
  static std::uint32_t Widen(const Channel& channel, std::uint32_t raw);
  std::uint32_t rawAt(const unsigned char* pixel) const;

  PixelLayout layout_;
  Channel red_, green_, blue_;
  bool common_;  // 32 bits, least significant byte first, 8-bit channels 0x00rrggbb
};

// The other way: a 0x00bbggrr value as the raw pixel of a visual with these
// channel masks, every bit of `alphaMask` set (opaque). Channels keep their top
// bits, so a value read back from the same visual comes out as the raw pixel it
// was read from.
class PixelEncoder {
 public:
  // Throws std::invalid_argument for an empty colour mask.
  PixelEncoder(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask, std::uint32_t alphaMask = 0);

  std::uint32_t encode(Pixel value) const {
    return Narrow(red_, value & 0xffu) | Narrow(green_, (value >> 8) & 0xffu) | Narrow(blue_, (value >> 16) & 0xffu) |
           alpha_;
  }

 private:
  struct Channel {
    int shift;
    int bits;
  };
  static Channel ChannelOf(std::uint32_t mask);
  static std::uint32_t Narrow(const Channel& channel, std::uint32_t value) {
    const std::uint32_t v = channel.bits <= 8 ? value >> (8 - channel.bits)
                                              : (value << (channel.bits - 8)) | (value >> (16 - channel.bits));
    return v << channel.shift;
  }

  Channel red_, green_, blue_;
  std::uint32_t alpha_;
};

}  // namespace deskdig
