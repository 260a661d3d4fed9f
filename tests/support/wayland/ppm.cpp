/*
 * Converts between the Picture layout, one 0x00bbggrr value per pixel row by row, and binary P6
 * files, whose pixels are three bytes in red, green, blue order.
 */
#include "ppm.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "files.h"

namespace deskdig::testing {

void WritePpm(const std::string& path, const Picture& picture, int width) {
  std::ofstream out(path, std::ios::binary);
  // The height comes from the pixel count: 320 pixels at width 20 give 16 rows.
  out << "P6\n" << width << ' ' << picture.size() / static_cast<std::size_t>(width) << "\n255\n";
  for (const Pixel p : picture) {
    const char rgb[3] = {static_cast<char>(p & 0xFFu), static_cast<char>((p >> 8) & 0xFFu),
                         static_cast<char>((p >> 16) & 0xFFu)};
    out.write(rgb, 3);
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

Picture ReadPpm(const std::string& path, int& width) {
  const std::string bytes = ReadFile(path);
  std::istringstream header(bytes);
  std::string magic;
  int height = 0, maximum = 0;
  header >> magic >> width >> height >> maximum;
  if (!header || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
    throw std::runtime_error(path + " is not a P6 picture");
  }
  // tellg stops just after the last digit of the maximum; P6 puts exactly one whitespace byte
  // there, so the pixels start one byte further on.
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;  // one white space after the header
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Extra bytes after the pixels are accepted; fewer than 3 × width × height are not.
  if (bytes.size() < start + 3 * count) throw std::runtime_error(path + " is cut short");
  Picture picture(count);
  const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data() + start);
  for (std::size_t i = 0; i < count; ++i, rgb += 3) {
    picture[i] = rgb[0] | static_cast<Pixel>(rgb[1]) << 8 | static_cast<Pixel>(rgb[2]) << 16;
  }
  return picture;
}

}  // namespace deskdig::testing
