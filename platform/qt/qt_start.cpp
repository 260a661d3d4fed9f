#include "platform/qt/qt_start.h"

#include <QApplication>
#include <QIcon>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <string>

#include "platform/qt/printable_messages.h"
#include "platform/qt/window_icon.h"

namespace deskdig::qt {
namespace {

QtMessageHandler nextHandler = nullptr;

// The two lines Qt says when it is told to load no OpenGL integration.
void WithoutOpenGlNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool note = qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
                    (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
                     message.startsWith(QLatin1String("Available client buffer integrations")));
  if (!note && nextHandler != nullptr) nextHandler(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> StartQt(const char* programPath, const char* platform) {
  ShowQtMessagesAsText();
  // The game draws on a screen and reads the keys its window gets, so the
  // window must live on that same display whatever session this is.
  qputenv("QT_QPA_PLATFORM", platform);
  if (qstrcmp(platform, "wayland") == 0 && qEnvironmentVariableIsEmpty("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
    // The window is painted in shared memory. Qt's OpenGL integration would
    // bring a software renderer with it (40 MiB and more resident) for nothing.
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
    nextHandler = qInstallMessageHandler(&WithoutOpenGlNotes);
  }
  // With no session bus, libdbus would launch one (dbus-launch --autolaunch)
  // the moment Qt looks for a global menu or accessibility: give it an address
  // that fails at once instead. A running session bus is left alone.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // The menu belongs in the window, under the status line, even where a
  // desktop offers to export it.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

  // QApplication keeps references to argc and argv for its whole life.
  static std::string path;
  static char* argv[2];
  static int argc = 1;
  path = programPath != nullptr ? programPath : "deskdig";
  argv[0] = path.data();
  argv[1] = nullptr;
  argc = 1;
  auto application = std::make_unique<QApplication>(argc, argv);
  QApplication::setWindowIcon(DeskdigIcon());
  // Only the main form's Close ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  return application;
}

}  // namespace deskdig::qt
