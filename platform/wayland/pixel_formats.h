// A screen read as the compositor hands it over (its pixel format, rows maybe
// bottom-up, in the output's scan-out orientation) turned into the game's
// picture of the screen: 0x00bbggrr, row by row, as the user sees it.
// No Wayland header here, so tests check every layout without a compositor.
#pragma once

#include <cstdint>
#include <string>

#include "port/screen_backend.h"

namespace deskdig {

// The formats a screen read may come in (wl_shm format codes).
inline constexpr std::uint32_t kFormatArgb8888 = 0;
inline constexpr std::uint32_t kFormatXrgb8888 = 1;
inline constexpr std::uint32_t kFormatAbgr8888 = 0x34324241;  // 'AB24'
inline constexpr std::uint32_t kFormatXbgr8888 = 0x34324258;  // 'XB24'

struct FrameLayout {
  std::uint32_t format = kFormatXrgb8888;
  int width = 0, height = 0;  // as scanned out: the output's mode
  int stride = 0;             // bytes from one row to the next
  bool yInvert = false;       // rows stored bottom first
  std::int32_t transform = 0;  // the output's wl_output_transform
};

bool CanConvert(std::uint32_t format);
// "XRGB8888", or the code's four characters.
std::string FormatName(std::uint32_t format);

// The picture's size: the frame's, with width and height swapped by a quarter turn.
int PictureWidth(const FrameLayout& layout);
int PictureHeight(const FrameLayout& layout);

// Writes PictureWidth x PictureHeight pixels to `picture`. The format must be
// one CanConvert accepts and the stride a whole number of pixels.
void ConvertFrame(const std::uint8_t* frame, const FrameLayout& layout, Pixel* picture);

}  // namespace deskdig
