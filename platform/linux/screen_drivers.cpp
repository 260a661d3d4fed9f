/*
 * Builds the constant table of screens, X11 first as the fallback row with no session variable,
 * and hands it out as a span.
 */
#include "platform/linux/screen_drivers.h"

namespace deskdig {
namespace {

#ifdef DESKDIG_WITH_WAYLAND
constexpr auto kOpenWayland = &OpenWaylandScreen;
#else
// Without Wayland built in, the row keeps a null open, so choosing it yields its whyNotBuilt line.
constexpr OpenedScreen (*kOpenWayland)(const ScreenRequest&) = nullptr;
#endif

constexpr ScreenDriver kDrivers[] = {
    {.name = "x11", .sessionVariable = nullptr, .open = &OpenX11Screen, .whyNotBuilt = nullptr},
    {.name = "wayland",
     .sessionVariable = "WAYLAND_DISPLAY",
     .open = kOpenWayland,
     .whyNotBuilt = "this deskdig was built without its Wayland screen; start it in an X11 session"},
};

}  // namespace

std::span<const ScreenDriver> ScreenDrivers() { return kDrivers; }

}  // namespace deskdig
