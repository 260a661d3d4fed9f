// Which screen back end the program plays on: Wayland where a Wayland session
// runs (XWayland would not let it read the screen), X11 otherwise;
// DESKDIG_SCREEN=x11 or =wayland forces one, for trouble-shooting.
#pragma once

#include <string>

namespace deskdig {

enum class ScreenKind { X11, Wayland, None };

// `forced`: DESKDIG_SCREEN; `waylandDisplay`: WAYLAND_DISPLAY (either may be
// null); `waylandBuilt`: whether this program has the Wayland back end. None
// comes with the line that says why.
inline ScreenKind ChooseScreen(const char* forced, const char* waylandDisplay, bool waylandBuilt, std::string& why) {
  const std::string force = forced != nullptr ? forced : "";
  ScreenKind kind = ScreenKind::X11;
  if (force == "x11") {
    kind = ScreenKind::X11;
  } else if (force == "wayland") {
    kind = ScreenKind::Wayland;
  } else if (!force.empty()) {
    why = "DESKDIG_SCREEN is '" + force + "'; it may be 'x11' or 'wayland', or unset to follow the session";
    return ScreenKind::None;
  } else if (waylandDisplay != nullptr && *waylandDisplay != '\0') {
    kind = ScreenKind::Wayland;
  }
  if (kind == ScreenKind::Wayland && !waylandBuilt) {
    why = "this deskdig was built without its Wayland screen; start it in an X11 session";
    return ScreenKind::None;
  }
  return kind;
}

}  // namespace deskdig
