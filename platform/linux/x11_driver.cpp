// The X11 screen, opened for the play: the back end on $DISPLAY, and the Qt
// shell on the same display, handing the back end's lost-connection report
// back where Qt takes it over.
#include <exception>
#include <memory>

#include "platform/linux/screen_drivers.h"
#include "platform/x11/desktop_repaint.h"
#include "platform/x11/lost_connection.h"
#include "platform/x11/x11_screen.h"

namespace deskdig {

OpenedScreen OpenX11Screen(const ScreenRequest& request) {
  std::unique_ptr<X11Screen> screen;
  try {
    screen = std::make_unique<X11Screen>(
        X11Options{.monitor = request.output.empty() ? nullptr : request.output.c_str()});
  } catch (const std::exception& error) {
    // A display that works but does not suit the game can still show a box.
    return {.failure = error.what(), .boxCanShowFailure = DisplayCanShowErrorBox(nullptr)};
  }
  X11Screen* x11 = screen.get();
  const int desktopScale = x11->desktopScale();
  return {
      .backend = std::move(screen),
      .services = {
          .flush = [] { FlushScreen(); },
          .repaintDesktop = [x11] { x11->repaintDesktop(); },
          .takeBackLostConnection = [x11] { x11->lostConnection().TakeBack(); },
          .reportLostConnection = [x11] { x11->windowConnectionLost(); },
          .reportWindowCannotConnect = [x11] { x11->windowCannotConnect(); },
          .newsFd = x11->connectionFd(),
          .screenHasNews = [] { return ScreenHasNews(); },
      },
      .desktopScale = desktopScale,
  };
}

}  // namespace deskdig
