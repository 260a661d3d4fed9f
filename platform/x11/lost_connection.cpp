#include "platform/x11/lost_connection.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "platform/common/end_with_line.h"

namespace deskdig {
namespace {

// Written whole when the back end is made: the report is given from Xlib's
// handler, where nothing should allocate. One back end per process.
char lostLine[320] = "";
XIOErrorHandler previousHandler = nullptr;

[[noreturn]] int ReportLoss(Display*) {
  EndWithLine(1, lostLine);  // Xlib allows no return from here; nothing else may touch X now
}

}  // namespace

LostConnection::LostConnection(const std::string& displayName) {
  std::snprintf(lostLine, sizeof lostLine, "lost the connection to X display %s", displayName.c_str());
  previousHandler = XSetIOErrorHandler(&ReportLoss);
}

LostConnection::~LostConnection() { XSetIOErrorHandler(previousHandler); }

void LostConnection::TakeBack() const { XSetIOErrorHandler(&ReportLoss); }

}  // namespace deskdig
