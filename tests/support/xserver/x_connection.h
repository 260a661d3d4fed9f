// A connection of the test's own to an X server, closed when the object goes.
#pragma once

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

namespace deskdig::testing {

class XConnection {
 public:
  // Throws std::runtime_error, naming `who` wants it, when `display` takes no connection.
  XConnection(const std::string& display, const std::string& who) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw std::runtime_error(who + " cannot connect to " + display);
  }
  ~XConnection() { XCloseDisplay(display_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* get() const { return display_; }

 private:
  Display* display_;
};

// Whether `display` takes a connection now.
inline bool AcceptsConnections(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d != nullptr) XCloseDisplay(d);
  return d != nullptr;
}

}  // namespace deskdig::testing
