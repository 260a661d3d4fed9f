#include "platform/qt/lost_connection_warning.h"

#include <QString>
#include <QtGlobal>
#include <utility>

#include "platform/common/end_with_line.h"

namespace deskdig::qt {
namespace {

QtMessageHandler qtHandler = nullptr;
std::function<void()> reportLoss;
std::function<void()> reportNoConnection;

// Each report ends the program; were one to return, Qt would end it here anyway.
// Qt may warn on its event thread and on the main thread at once: one report.
[[noreturn]] void ReportAndEnd(const std::function<void()>& report) {
  ClaimTheEnd();
  report();
  EndNow(1);
}

void ReportInstead(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg) {
    const bool lost = message.startsWith(QLatin1String("The X11 connection broke")) ||
                      message.startsWith(QLatin1String("The Wayland connection broke")) ||
                      message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
    const bool noConnection = message.startsWith(QLatin1String("could not connect to display")) ||
                              message.startsWith(QLatin1String("Failed to create wl_display"));
    if (lost && reportLoss) ReportAndEnd(reportLoss);
    if (noConnection && reportNoConnection) ReportAndEnd(reportNoConnection);
  }
  qtHandler(type, context, message);
}

}  // namespace

LostConnectionWarning::LostConnectionWarning(std::function<void()> report, std::function<void()> cannotConnect) {
  reportLoss = std::move(report);
  reportNoConnection = std::move(cannotConnect);
  qtHandler = qInstallMessageHandler(&ReportInstead);
}

LostConnectionWarning::~LostConnectionWarning() {
  qInstallMessageHandler(qtHandler);
  reportLoss = nullptr;
  reportNoConnection = nullptr;
}

}  // namespace deskdig::qt
