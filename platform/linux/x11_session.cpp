// The play on X11: the screen back end opened before Qt (Qt aborts the process
// when there is no display, while the back end says what is wrong in one line),
// then the window shell on the same display.
#include <exception>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/linux/sessions.h"
#include "platform/qt/error_report.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/signal_close.h"
#include "platform/x11/desktop_repaint.h"
#include "platform/x11/lost_connection.h"
#include "platform/x11/x11_screen.h"
#include "port/screen_backend.h"

namespace deskdig {

int PlayOnX11(const char* programPath) {
  std::unique_ptr<X11Screen> screen;
  std::string failure;
  bool displayUsable = false;
  try {
    screen = std::make_unique<X11Screen>();
  } catch (const std::exception& error) {
    failure = error.what();
    displayUsable = DisplayCanShowErrorBox(nullptr);
  }
  if (!screen) {
    qt::ReportErrorBeforeStart(programPath, failure, displayUsable);
    return 1;
  }

  X11Screen& x11 = *screen;
  InstallScreenBackend(&x11);
  int status = 0;
  {
    qt::QtShell shell(programPath, {
                                       .flush = [] { FlushScreen(); },
                                       .repaintDesktop = [&x11] { x11.repaintDesktop(); },
                                       .takeBackLostConnection = [&x11] { x11.lostConnection().TakeBack(); },
                                       .reportLostConnection = [&x11] { x11.windowConnectionLost(); },
                                       .reportWindowCannotConnect = [&x11] { x11.windowCannotConnect(); },
                                   });
    status = RunProgram(shell);
  }
  InstallScreenBackend(nullptr);
  return qt::ExitStatusAfterSignals(status);
}

}  // namespace deskdig
