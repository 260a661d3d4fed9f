// The Wayland screen, opened for the play: the back end opens its own
// connection to the compositor and reads the screen (through wlr-screencopy, or
// the desktop portal where the compositor offers none) before Qt starts its
// window on the same compositor. A lost connection, noticed by either, ends the
// program with one line and status 1; the overlay goes with the connection.
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/common/end_with_line.h"
#include "platform/linux/screen_drivers.h"
#include "platform/wayland/capture_choice.h"
#include "platform/wayland/portal_capture.h"
#include "platform/wayland/wayland_screen.h"

namespace deskdig {

OpenedScreen OpenWaylandScreen(const ScreenRequest& request) {
  // No window to show a box in yet: the line alone.
  std::string why;
  const std::optional<CaptureWay> capture = ChooseCapture(std::getenv("DESKDIG_CAPTURE"), why);
  if (!capture) return {.failure = why};
  std::unique_ptr<WaylandScreen> screen;
  try {
    screen = std::make_unique<WaylandScreen>(WaylandOptions{
        .output = request.output,
        .capture = *capture,
        .portalOutputCapture =
            [forced = *capture == CaptureWay::Portal](const OutputPlace& place, Pixel* picture) {
              CaptureThroughPortal(place, picture, {.forced = forced});
            },
    });
  } catch (const std::exception& error) {
    return {.failure = error.what()};
  }
  WaylandScreen* wayland = screen.get();
  const int desktopScale = wayland->desktopScale();
  return {
      .backend = std::move(screen),
      .services = {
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
              [wayland] {
                try {
                  wayland->removeOverlay();
                } catch (const WaylandConnectionLost&) {
                  // The overlay went with the connection.
                }
              },
          .takeBackLostConnection = [] {},
          .reportLostConnection =
              [] { EndWithLine(1, "the game window lost its connection to the Wayland compositor"); },
          .reportWindowCannotConnect =
              [] { EndWithLine(1, "the game window cannot connect to the Wayland compositor"); },
          .newsFd = wayland->connectionFd(),
          .screenHasNews =
              [] {
                try {
                  return ScreenHasNews();
                } catch (const WaylandConnectionLost&) {
                  return true;  // the next tick's flush meets it and ends the game
                }
              },
      },
      .desktopScale = desktopScale,
  };
}

}  // namespace deskdig
