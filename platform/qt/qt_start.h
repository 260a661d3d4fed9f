// Brings Qt up for the shell: on the same X display as the screen back end, with
// an in-window menu bar, and without Qt starting helper processes.
#pragma once

#include <memory>

class QApplication;

namespace deskdig::qt {

// Qt sees only the program path (its application name comes from it); the
// program's own options were handled before. Needs a usable X display: Qt
// aborts the process without one.
std::unique_ptr<QApplication> StartQt(const char* programPath);

}  // namespace deskdig::qt
