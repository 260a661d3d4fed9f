// Brings Qt up for the shell: on the same display as the screen back end, with
// an in-window menu bar, and without Qt starting helper processes.
#pragma once

#include <memory>

class QApplication;

namespace deskdig::qt {

// Qt sees only the program path (its application name comes from it); the
// program's own options were handled before. `platform` is Qt's platform
// plugin: "xcb" (the X display the screen back end uses) or "wayland". Needs a
// usable display: Qt aborts the process without one.
std::unique_ptr<QApplication> StartQt(const char* programPath, const char* platform = "xcb");

}  // namespace deskdig::qt
