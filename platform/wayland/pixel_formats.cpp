/*
 * Turns a captured frame into the game's upright 0x00bbggrr picture. WalkFor gives, for each
 * output transform, where a picture pixel lies in the frame as a linear function of x and y. Copy
 * flips that walk for bottom-up frames, turns it into pointer steps, and converts each pixel while
 * walking. ConvertFrame picks the conversion by byte order.
 */
#include "platform/wayland/pixel_formats.h"

#include <cstring>

namespace deskdig {

namespace {

// wl_output_transform, spelled out so that this file needs no Wayland header.
enum Transform : std::int32_t { kNormal, k90, k180, k270, kFlipped, kFlipped90, kFlipped180, kFlipped270 };

// The odd transforms are the 90 and 270 degree ones, plain or flipped; these swap width and
// height.
bool QuarterTurn(std::int32_t transform) { return (transform & 1) != 0; }

// Where the picture's pixel (x, y) lies in the frame, as a linear function:
// frame column = column0 + x * columnPerX + y * columnPerY, rows alike. The
// compositor scans out the picture turned counter-clockwise by the transform
// (after a mirror for the flipped ones), so the picture is that undone.
struct Walk {
  int column0, columnPerX, columnPerY;
  int row0, rowPerX, rowPerY;
};

// Trace for k90 with a 3x2 picture (the frame is 2 wide and 3 high): column = y and row = 2 - x,
// so picture pixel (0,0) is frame pixel (0,2).
Walk WalkFor(std::int32_t transform, int pictureWidth, int pictureHeight) {
  const int right = pictureWidth - 1, bottom = pictureHeight - 1;
  switch (transform) {
    case k90: return {0, 0, 1, right, -1, 0};
    case k180: return {right, -1, 0, bottom, 0, -1};
    case k270: return {bottom, 0, -1, 0, 1, 0};
    case kFlipped: return {right, -1, 0, 0, 0, 1};
    case kFlipped90: return {0, 0, 1, 0, 1, 0};
    case kFlipped180: return {0, 1, 0, bottom, 0, -1};
    case kFlipped270: return {bottom, 0, -1, right, -1, 0};
    default: return {0, 1, 0, 0, 0, 1};
  }
}

// Moves 0x00RRGGBB to 0x00BBGGRR and drops the alpha byte.
Pixel FromXrgb(std::uint32_t value) {
  return ((value >> 16) & 0xFFu) | (value & 0xFF00u) | ((value & 0xFFu) << 16);
}
// These bytes are already in the game's order, so only the alpha byte is cleared.
Pixel FromXbgr(std::uint32_t value) { return value & 0x00FFFFFFu; }

template <Pixel (*Convert)(std::uint32_t)>
void Copy(const std::uint32_t* frame, const FrameLayout& layout, Pixel* picture) {
  const int width = PictureWidth(layout), height = PictureHeight(layout);
  Walk walk = WalkFor(layout.transform, width, height);
  if (layout.yInvert) {
    // In a bottom-up frame, frame row r is stored at row height - 1 - r, so the row function is
    // mirrored.
    walk.row0 = layout.height - 1 - walk.row0;
    walk.rowPerX = -walk.rowPerX;
    walk.rowPerY = -walk.rowPerY;
  }
  const std::ptrdiff_t rowPixels = layout.stride / 4;
  // Each step of x or y moves the pointer by a column step plus a row step times the row length in
  // pixels. Both steps may be negative.
  const std::ptrdiff_t stepX = walk.columnPerX + walk.rowPerX * rowPixels;
  const std::ptrdiff_t stepY = walk.columnPerY + walk.rowPerY * rowPixels;
  const std::uint32_t* rowStart = frame + walk.column0 + walk.row0 * rowPixels;
  for (int y = 0; y < height; ++y, rowStart += stepY) {
    const std::uint32_t* from = rowStart;
    for (int x = 0; x < width; ++x, from += stepX) *picture++ = Convert(*from);
  }
}

}  // namespace

bool CanConvert(std::uint32_t format) {
  return format == kFormatArgb8888 || format == kFormatXrgb8888 || format == kFormatAbgr8888 ||
         format == kFormatXbgr8888;
}

std::string FormatName(std::uint32_t format) {
  switch (format) {
    case kFormatArgb8888: return "ARGB8888";
    case kFormatXrgb8888: return "XRGB8888";
    default: break;
  }
  // Other codes are four-character codes with the lowest byte first. A byte outside printable
  // ASCII becomes '?'.
  std::string name(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((format >> (8 * i)) & 0xFFu);
    name[static_cast<std::size_t>(i)] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  return name;
}

int PictureWidth(const FrameLayout& layout) { return QuarterTurn(layout.transform) ? layout.height : layout.width; }
int PictureHeight(const FrameLayout& layout) { return QuarterTurn(layout.transform) ? layout.width : layout.height; }

void ConvertFrame(const std::uint8_t* frame, const FrameLayout& layout, Pixel* picture) {
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(frame);
  // Every other format goes the XRGB way, which holds only for those CanConvert accepts.
  if (layout.format == kFormatXbgr8888 || layout.format == kFormatAbgr8888) {
    Copy<FromXbgr>(pixels, layout, picture);
  } else {
    Copy<FromXrgb>(pixels, layout, picture);
  }
}

}  // namespace deskdig
