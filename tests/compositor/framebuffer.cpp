/*
 * Reads the pixels of an Xvfb framebuffer file as an XWD image straight from disk. Slurp loads the
 * whole file, LayoutOf decodes the big-endian header into a Layout, and read unpacks each pixel's
 * bytes in the file's byte order before splitting them by the colour masks.
 */
#include "framebuffer.h"

#include <X11/XWDFile.h>
#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "desktop_painter.h"

namespace deskdig::testing {
namespace {

// Offsets and sizes are host-order values, checked against the file's length before any pixel is
// read.
struct Layout {
  std::size_t pixelsAt;
  int width, height, bitsPerPixel, bytesPerLine;
  bool mostSignificantByteFirst;
  std::uint32_t red, green, blue;
};

std::vector<unsigned char> Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the framebuffer " + file);
  return {std::istreambuf_iterator<char>(in), {}};
}

Layout LayoutOf(const std::vector<unsigned char>& data) {
  XWDFileHeader header;
  if (data.size() < sizeof header) throw std::runtime_error("the framebuffer file is too short");
  std::memcpy(&header, data.data(), sizeof header);
  const auto field = [](CARD32 value) { return static_cast<int>(ntohl(value)); };
  Layout layout{};
  // The pixels follow the header and its colour table, e.g. header_size 100 and ncolors 2 put them
  // at 100 + 2 * sizeof(XWDColor).
  layout.pixelsAt = static_cast<std::size_t>(field(header.header_size)) +
                    static_cast<std::size_t>(field(header.ncolors)) * sizeof(XWDColor);
  layout.width = field(header.pixmap_width);
  layout.height = field(header.pixmap_height);
  layout.bitsPerPixel = field(header.bits_per_pixel);
  layout.bytesPerLine = field(header.bytes_per_line);
  layout.mostSignificantByteFirst = field(header.byte_order) == 1;  // MSBFirst
  // The masks skip field's int cast and stay unsigned 32-bit values.
  layout.red = ntohl(header.red_mask);
  layout.green = ntohl(header.green_mask);
  layout.blue = ntohl(header.blue_mask);
  if (layout.bitsPerPixel != 16 && layout.bitsPerPixel != 32) {
    throw std::runtime_error("the framebuffer has " + std::to_string(layout.bitsPerPixel) + " bits per pixel");
  }
  // Every row read later lies inside data only because of this check.
  if (data.size() < layout.pixelsAt + static_cast<std::size_t>(layout.bytesPerLine) * layout.height) {
    throw std::runtime_error("the framebuffer file is shorter than its pixels");
  }
  return layout;
}

}  // namespace

std::vector<Pixel> Framebuffer::read() const {
  const std::vector<unsigned char> data = Slurp(file_);
  const Layout layout = LayoutOf(data);
  const int bytes = layout.bitsPerPixel / 8;
  std::vector<Pixel> pixels;
  pixels.reserve(static_cast<std::size_t>(layout.width) * layout.height);
  for (int y = 0; y < layout.height; ++y) {
    // Rows step by bytesPerLine, which can exceed width times bytes when rows are padded.
    const unsigned char* row = data.data() + layout.pixelsAt + static_cast<std::size_t>(y) * layout.bytesPerLine;
    for (int x = 0; x < layout.width; ++x) {
      std::uint32_t raw = 0;
      for (int b = 0; b < bytes; ++b) {
        // With 4 bytes MSB-first, byte 0 is shifted by 24; LSB-first, by 0.
        const int shift = layout.mostSignificantByteFirst ? 8 * (bytes - 1 - b) : 8 * b;
        raw |= static_cast<std::uint32_t>(row[x * bytes + b]) << shift;
      }
      // Each channel widened to 8 bits by repeating its bits, as the back end does.
      pixels.push_back(PixelFromMasks(raw, layout.red, layout.green, layout.blue));
    }
  }
  return pixels;
}

}  // namespace deskdig::testing
