// Screens as binary PPM files (P6): how the test hands sway a wallpaper and how
// grim hands the screen back.
#pragma once

#include <string>

#include "pixels.h"

namespace deskdig::testing {

// Writes `picture` (`width` wide, 0x00bbggrr) as a P6 file.
void WritePpm(const std::string& path, const Picture& picture, int width);
// The picture in a P6 file with 255 as its largest value; its width in `width`.
// Throws std::runtime_error when the file is not such a picture.
Picture ReadPpm(const std::string& path, int& width);

}  // namespace deskdig::testing
