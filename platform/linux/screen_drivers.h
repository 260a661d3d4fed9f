// The table of screens the Linux program can play on, and each one's open.
// A new screen is a row here and a file with its open, nothing more.
#pragma once

#include <span>

#include "platform/linux/screen_driver.h"

namespace deskdig {

// In the order DESKDIG_SCREEN's line names them.
std::span<const ScreenDriver> ScreenDrivers();

OpenedScreen OpenX11Screen(const ScreenRequest& request);      // x11_driver.cpp
OpenedScreen OpenWaylandScreen(const ScreenRequest& request);  // wayland_driver.cpp, where built (DESKDIG_WITH_WAYLAND)

}  // namespace deskdig
