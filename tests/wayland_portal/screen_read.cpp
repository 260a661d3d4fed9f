// Reads the screen through the Wayland back end the way the first argument
// names (screencopy or portal), as the program does at its start, and writes
// the world snapshot the game gets at its start to the PPM file the second
// names; or the back end's line on stderr and exit status 1.
#include <cstdio>
#include <exception>
#include <string>

#include "game_on_screen.h"
#include "pixels.h"
#include "platform/wayland/capture_choice.h"
#include "platform/wayland/portal_capture.h"
#include "platform/wayland/wayland_screen.h"
#include "ppm.h"

int main(int argc, char* argv[]) {
  using namespace deskdig;
  std::string why;
  const auto way = argc == 3 ? ChooseCapture(argv[1], why) : std::nullopt;
  if (!way) {
    std::fprintf(stderr, "usage: screen_read screencopy|portal FILE.ppm %s\n", why.c_str());
    return 2;
  }
  try {
    WaylandScreen screen({.capture = *way,
                          .portalCapture = [forced = *way == CaptureWay::Portal](int width, int height,
                                                                                   Pixel* picture) {
                            CaptureThroughPortal(width, height, picture, {.forced = forced});
                          }});
    testing::GameOnScreen session(screen);
    TForm1& form = session.start();
    testing::WritePpm(argv[2], testing::WorldPicture(form), screen.size().width);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
