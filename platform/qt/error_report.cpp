#include "platform/qt/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/common/printable.h"
#include "platform/qt/qt_start.h"

namespace deskdig::qt {

void PrintErrorLine(const std::string& message) {
  std::fprintf(stderr, "deskdig: %s\n", Printable(message, LineBreaks::AsSpaces).c_str());
  std::fflush(stderr);
}

void ReportError(const std::string& message) {
  PrintErrorLine(message);
  static bool boxOpen = false;
  if (boxOpen || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  boxOpen = true;
  // No application title of our own: the box carries the program file's name.
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                  QString::fromStdString(Printable(message, LineBreaks::AsSpaces)), QMessageBox::Ok);
  // A message that looks like markup ("<img src=...>" in an environment
  // variable) is shown as the text it is, never rendered.
  box.setTextFormat(Qt::PlainText);
  box.exec();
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
