#include "platform/qt/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/qt/qt_start.h"

namespace deskdig::qt {

void PrintErrorLine(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "deskdig: %s\n", line.c_str());
  std::fflush(stderr);
}

void ReportError(const std::string& message) {
  PrintErrorLine(message);
  static bool boxOpen = false;
  if (boxOpen || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  boxOpen = true;
  // No application title of our own: the box carries the program file's name.
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), QString::fromStdString(message));
  boxOpen = false;
}

void ReportErrorBeforeStart(const char* programPath, const std::string& message, bool displayUsable) {
  if (!displayUsable) {
    PrintErrorLine(message);
    return;
  }
  const auto application = StartQt(programPath);
  ReportError(message);
}

}  // namespace deskdig::qt
