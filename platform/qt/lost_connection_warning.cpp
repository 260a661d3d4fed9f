#include "platform/qt/lost_connection_warning.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <utility>

namespace deskdig::qt {
namespace {

QtMessageHandler qtHandler = nullptr;
std::function<void()> reportInstead;

void ReportLostConnectionInstead(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")) && reportInstead) {
    reportInstead();
    std::_Exit(1);  // `report` ends the program; were it to return, Qt would have ended it here
  }
  qtHandler(type, context, message);
}

}  // namespace

LostConnectionWarning::LostConnectionWarning(std::function<void()> report) {
  reportInstead = std::move(report);
  qtHandler = qInstallMessageHandler(&ReportLostConnectionInstead);
}

LostConnectionWarning::~LostConnectionWarning() {
  qInstallMessageHandler(qtHandler);
  reportInstead = nullptr;
}

}  // namespace deskdig::qt
