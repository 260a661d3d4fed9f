// What the user sees: the pixels of Xvfb's framebuffer, read straight from the
// file Xvfb keeps it in (-fbdir), with no X request at all.
//
// Under a compositor that is the compositor's picture of the screen, whatever
// the windows themselves hold; without one it is the root window with every
// window on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig::testing {

class Framebuffer {
 public:
  // `file`: Xvfb_screen0 in the directory given to -fbdir.
  explicit Framebuffer(std::string file) : file_(std::move(file)) {}

  // Every pixel, row by row, as 0x00bbggrr. Throws std::runtime_error when the
  // file cannot be read or holds a format this does not know.
  std::vector<Pixel> read() const;

 private:
  std::string file_;
};

}  // namespace deskdig::testing
