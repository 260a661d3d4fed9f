// Which row of the table of drivers the program plays on: the one
// DESKDIG_SCREEN names, for trouble-shooting; unset or empty, the session's
// (Wayland where WAYLAND_DISPLAY is set, as XWayland would not let the game
// read the screen; X11 otherwise).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/common/printable.h"
#include "platform/linux/screen_driver.h"

namespace deskdig {

// `forced`: DESKDIG_SCREEN (may be null); `environment` looks up the rows'
// session variables (std::getenv in the program). Null, with the line that
// says why, for a name no row has or a screen this program was built without.
inline const ScreenDriver* ChooseScreenDriver(std::span<const ScreenDriver> drivers, const char* forced,
                                              const std::function<const char*(const char*)>& environment,
                                              std::string& why) {
  const std::string_view name = forced != nullptr ? forced : "";
  const ScreenDriver* chosen = nullptr;
  if (!name.empty()) {
    std::string names;  // 'x11' or 'wayland'
    for (const ScreenDriver& driver : drivers) {
      if (driver.name == name) chosen = &driver;
      names += names.empty() ? "'" : &driver == &drivers.back() ? " or '" : ", '";
      names += std::string(driver.name) + "'";
    }
    if (chosen == nullptr) {
      why = "DESKDIG_SCREEN is '" + Printable(name) + "'; it may be " + names + ", or unset to follow the session";
      return nullptr;
    }
  } else {
    // The screen whose session runs, else the one played on when none's does.
    const ScreenDriver* fallback = nullptr;
    for (const ScreenDriver& driver : drivers) {
      if (driver.sessionVariable == nullptr) {
        if (fallback == nullptr) fallback = &driver;
        continue;
      }
      const char* value = environment(driver.sessionVariable);
      if (value != nullptr && *value != '\0') {
        chosen = &driver;
        break;
      }
    }
    if (chosen == nullptr) chosen = fallback;
    if (chosen == nullptr) {
      why = "no screen suits this session; DESKDIG_SCREEN may name one";
      return nullptr;
    }
  }
  if (chosen->open == nullptr) {
    why = chosen->whyNotBuilt;
    return nullptr;
  }
  return chosen;
}

}  // namespace deskdig
