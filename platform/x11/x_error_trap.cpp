#include "platform/x11/x_error_trap.h"

#include "platform/common/printable.h"

namespace deskdig {
namespace {
XErrorTrap* active = nullptr;  // the UI thread is the only one that talks to X
}

XErrorTrap::XErrorTrap(Display* display) : display_(display), firstSerial_(NextRequest(display)) {
  active = this;
  previous_ = XSetErrorHandler(&XErrorTrap::Record);
}

XErrorTrap::~XErrorTrap() {
  XSetErrorHandler(previous_);
  active = nullptr;
}

int XErrorTrap::Record(Display* display, XErrorEvent* event) {
  XErrorTrap* trap = active;
  if (trap != nullptr && display == trap->display_ && event->serial >= trap->firstSerial_ && trap->errorCode_ == 0) {
    trap->errorCode_ = event->error_code;
  }
  return 0;
}

std::string XErrorTrap::errorName() const {
  char text[128] = {};
  XGetErrorText(display_, errorCode_, text, sizeof text);
  // "BadMatch (invalid parameter attributes)": the name is enough.
  std::string name = text;
  if (const auto paren = name.find(" ("); paren != std::string::npos) name.resize(paren);
  // The text comes from Xlib's error database, a file outside the program.
  return name.empty() ? "X error " + std::to_string(errorCode_) : Printable(name);
}

}  // namespace deskdig
