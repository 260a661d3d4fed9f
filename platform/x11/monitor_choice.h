// Which part of the X screen the game plays on.
//
// One X screen may span several monitors; the game plays on one of them, as a
// window on one monitor would. RandR 1.5 lists the monitors (those the outputs
// make, and those a client defined with `xrandr --setmonitor`). Unless a
// monitor is asked for by name, the game takes the primary one, else the one
// whose top-left corner is the root's (where the desktop starts), else the
// whole root; the whole root too when the server lists no monitor or has no
// RandR 1.5.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

struct Monitor {
  std::string name;  // as the server spells it, unescaped
  PixelRect area;    // on the root, maybe reaching past its edges
  bool primary = false;
};

// The screen's active monitors, in the server's order; none without RandR 1.5.
std::vector<Monitor> ListMonitors(Display* display, Window root);

// Where on a root of `rootSize` the game plays: the monitor named `wanted`
// (nullptr: the usual choice above), cut to the root. Nothing when no monitor
// has that name, or the one that has it lies outside the root; `why` then says
// so in one line, the names escaped.
std::optional<PixelRect> ChooseMonitor(const std::vector<Monitor>& monitors, PixelSize rootSize, const char* wanted,
                                       std::string& why);

}  // namespace deskdig
