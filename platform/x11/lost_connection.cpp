#include "platform/x11/lost_connection.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace deskdig {
namespace {

// Named in the report; one back end per process. A fixed buffer: the report is
// given from Xlib's handler, where nothing should allocate.
char lostDisplayName[256] = "";
XIOErrorHandler previousHandler = nullptr;

[[noreturn]] int ReportLoss(Display*) {
  std::fprintf(stderr, "deskdig: lost the connection to X display %s\n", lostDisplayName);
  std::_Exit(1);  // Xlib allows no return from here; nothing else may touch X now
}

}  // namespace

LostConnection::LostConnection(const std::string& displayName) {
  std::snprintf(lostDisplayName, sizeof lostDisplayName, "%s", displayName.c_str());
  previousHandler = XSetIOErrorHandler(&ReportLoss);
}

LostConnection::~LostConnection() { XSetIOErrorHandler(previousHandler); }

void LostConnection::TakeBack() const { XSetIOErrorHandler(&ReportLoss); }

}  // namespace deskdig
