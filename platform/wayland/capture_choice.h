// How the screen is read at the start: through wlr-screencopy where the
// compositor offers it, else through the desktop portal (KDE Plasma lets
// ordinary programs read the screen only there). DESKDIG_CAPTURE=screencopy or
// =portal forces one, for trouble-shooting.
#pragma once

#include <optional>
#include <string>

#include "platform/common/printable.h"

namespace deskdig {

enum class CaptureWay { Automatic, Screencopy, Portal };

// `forced`: DESKDIG_CAPTURE (may be null). nullopt comes with the line that says why.
inline std::optional<CaptureWay> ChooseCapture(const char* forced, std::string& why) {
  const std::string force = forced != nullptr ? forced : "";
  if (force.empty()) return CaptureWay::Automatic;
  if (force == "screencopy") return CaptureWay::Screencopy;
  if (force == "portal") return CaptureWay::Portal;
  why = "DESKDIG_CAPTURE is '" + Printable(force) + "'; it may be 'screencopy' or 'portal', or unset to read the screen the way the compositor offers";
  return std::nullopt;
}

}  // namespace deskdig
