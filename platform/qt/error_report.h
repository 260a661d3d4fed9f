// How the shell tells the user about an error: one line on stderr, always, and
// an error box titled with the program's name whenever Qt is up to show one.
// Both show the message as plain text with its control characters escaped
// (platform/common/printable.h): whatever of it came from outside and was not
// escaped where it was put in, a terminal or the box still shows as text.
#pragma once

#include <string>

namespace deskdig::qt {

// "deskdig: <message>" on stderr, the message folded onto one line.
void PrintErrorLine(const std::string& message);

// The line on stderr, then a modal error box if a QApplication exists. While
// one box is open, further errors go to stderr only, so a handler that fails
// on every tick cannot pile up boxes.
void ReportError(const std::string& message);

// For a failure before the application object could start Qt: the line on
// stderr, and the error box when `displayUsable` (Qt cannot start otherwise).
void ReportErrorBeforeStart(const char* programPath, const std::string& message, bool displayUsable);

}  // namespace deskdig::qt
