#include "platform/qt/printable_messages.h"

#include <QString>
#include <QtGlobal>

#include "platform/common/printable.h"

namespace deskdig::qt {
namespace {

QtMessageHandler nextHandler = nullptr;

// Then on to the handler before (Qt's own, which prints, and ends the program
// on a fatal message, as it would have).
void AsText(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  nextHandler(type, context, QString::fromStdString(Printable(message.toStdString(), LineBreaks::AsSpaces)));
}

}  // namespace

void ShowQtMessagesAsText() {
  const QtMessageHandler previous = qInstallMessageHandler(&AsText);
  if (previous != &AsText) nextHandler = previous;
}

}  // namespace deskdig::qt
