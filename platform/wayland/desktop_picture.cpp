#include "platform/wayland/desktop_picture.h"

#include <cstdint>

namespace deskdig {

namespace {

// `units` of the layout in pixels at `pixels` per `perUnits` units, when whole.
std::optional<int> InPixels(std::int64_t units, int pixels, int perUnits) {
  if (perUnits <= 0) return std::nullopt;
  const std::int64_t scaled = units * pixels;
  if (scaled % perUnits != 0) return std::nullopt;
  return static_cast<int>(scaled / perUnits);
}

}  // namespace

std::optional<PixelRect> OutputInDesktopPicture(const OutputPlace& place, int pictureWidth, int pictureHeight) {
  const LayoutRect& output = place.output;
  const LayoutRect& desktop = place.desktop;
  // The density is the output's own: its pixels over its units, along each axis.
  const auto wide = InPixels(desktop.width, place.width, output.width);
  const auto high = InPixels(desktop.height, place.height, output.height);
  const auto left = InPixels(static_cast<std::int64_t>(output.x) - desktop.x, place.width, output.width);
  const auto top = InPixels(static_cast<std::int64_t>(output.y) - desktop.y, place.height, output.height);
  if (!wide || !high || !left || !top || *wide != pictureWidth || *high != pictureHeight) return std::nullopt;
  if (*left < 0 || *top < 0 || *left + place.width > pictureWidth || *top + place.height > pictureHeight) {
    return std::nullopt;
  }
  return PixelRect{*left, *top, place.width, place.height};
}

}  // namespace deskdig
