#include "platform/x11/lost_connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace deskdig {
namespace {

// One back end per process, so one handler to keep.
XIOErrorHandler backEndHandler = nullptr;

}  // namespace

LostConnectionReport::LostConnectionReport(void* display) : display_(display) {
  backEndHandler = XSetIOErrorHandler(nullptr);
  XSetIOErrorHandler(backEndHandler);
}

void LostConnectionReport::TakeBackFromQt() const { XSetIOErrorHandler(backEndHandler); }

void LostConnectionReport::Report() const {
  // Xlib's handlers never return; one that did would leave the exit to us.
  if (backEndHandler != nullptr) backEndHandler(static_cast<Display*>(display_));
  std::_Exit(1);
}

}  // namespace deskdig
