// Catches the X errors of a few requests instead of letting Xlib's default
// handler end the program.
//
// While a trap lives, errors of requests sent since it was set are recorded; errors
// of older requests that arrive meanwhile are dropped, since nobody could act on
// them. Only for requests that get an answer, or followed by XSync: an error is
// seen only when Xlib reads from the connection. Traps do not nest.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace deskdig {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  bool failed() const { return errorCode_ != 0; }
  // The first error's name, e.g. "BadMatch".
  std::string errorName() const;

 private:
  static int Record(Display* display, XErrorEvent* event);

  Display* display_;
  unsigned long firstSerial_;
  int errorCode_ = 0;
  XErrorHandler previous_;
};

}  // namespace deskdig
