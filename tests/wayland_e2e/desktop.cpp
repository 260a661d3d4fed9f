/*
 * Paints the launch desktop pixel by pixel from the boxes in desktop.h, gives sway the rules that
 * float borderless windows at fixed places, and spells a pixel as #rrggbb text.
 */
#include "desktop.h"

#include <cstdio>

namespace deskdig::testing {

Pixel LaunchPixel(int x, int y) {
  if (kTopPanel.contains(x, y)) return kPanel;
  if (kFloor.contains(x, y)) return kGround;
  if (kWall.contains(x, y)) return kWallColour;
  return kSky;
}

Picture LaunchPicture() { return PictureOf(kScreenWidth, kScreenHeight, LaunchPixel); }

std::vector<std::string> WindowRules() {
  const auto position = [](int x, int y) { return "move position " + std::to_string(x) + " " + std::to_string(y); };
  return {
      "default_floating_border none",
      "for_window [app_id=\"deskdig\"] floating enable, " + position(kGameWindowX, kGameWindowY),
      "for_window [app_id=\"deskdig-click-target\"] floating enable, " + position(kClickTarget.x, kClickTarget.y),
  };
}

// The Pixel's low byte is red, so kSky 0x00A56E3A prints as "#3a6ea5"; eight chars hold the seven
// of the text and its terminator.
std::string HexColour(Pixel pixel) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
  return text;
}

}  // namespace deskdig::testing
