// The play on Wayland: the screen back end opens its own connection to the
// compositor and reads the screen (through wlr-screencopy, or the desktop
// portal where the compositor offers none) before Qt starts its window on the
// same compositor. A lost connection, noticed by either, ends the program with one
// line and status 1; the overlay goes with the connection.
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/common/end_with_line.h"
#include "platform/linux/sessions.h"
#include "platform/qt/error_report.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/signal_close.h"
#include "platform/wayland/capture_choice.h"
#include "platform/wayland/portal_capture.h"
#include "platform/wayland/wayland_screen.h"
#include "port/screen_backend.h"

namespace deskdig {

int PlayOnWayland(const char* programPath) {
  std::string why;
  const std::optional<CaptureWay> capture = ChooseCapture(std::getenv("DESKDIG_CAPTURE"), why);
  if (!capture) {
    qt::ReportErrorBeforeStart(programPath, why, false);
    return 1;
  }
  std::unique_ptr<WaylandScreen> screen;
  try {
    screen = std::make_unique<WaylandScreen>(WaylandOptions{
        .capture = *capture,
        .portalCapture = [](int width, int height, Pixel* picture) { CaptureThroughPortal(width, height, picture); },
    });
  } catch (const std::exception& error) {
    // No window to show a box in yet: the line alone.
    qt::ReportErrorBeforeStart(programPath, error.what(), false);
    return 1;
  }

  WaylandScreen& wayland = *screen;
  InstallScreenBackend(&wayland);
  int status = 0;
  {
    qt::QtShell shell(programPath, {
                                       .qtPlatform = "wayland",
                                       .flush =
                                           [] {
                                             try {
                                               FlushScreen();
                                             } catch (const WaylandConnectionLost& lost) {
                                               EndWithLine(1, lost.what());
                                             }
                                           },
                                       .repaintDesktop =
                                           [&wayland] {
                                             try {
                                               wayland.removeOverlay();
                                             } catch (const WaylandConnectionLost&) {
                                               // The overlay went with the connection.
                                             }
                                           },
                                       .takeBackLostConnection = [] {},
                                       .reportLostConnection =
                                           [] { EndWithLine(1, "the game window lost its connection to the Wayland compositor"); },
                                       .reportWindowCannotConnect =
                                           [] { EndWithLine(1, "the game window cannot connect to the Wayland compositor"); },
                                   });
    status = RunProgram(shell);
  }
  InstallScreenBackend(nullptr);
  screen.reset();
  return qt::ExitStatusAfterSignals(status);
}

}  // namespace deskdig
