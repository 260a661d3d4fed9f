// The scale the desktop draws at, as Qt takes it on X11: the Xft.dpi resource
// (which desktops and `xrdb -merge` set in the RESOURCE_MANAGER property of the
// root) over the 96 DPI of a desktop that does not scale.
#pragma once

namespace deskdig {

// The scale, made whole (platform/common/scale_choice.h), from the resource
// database's text (XResourceManagerString; nullptr when the display has
// none). No Xft.dpi, or one that is not a number above zero: 1.
int DesktopScaleFromResources(const char* resources);

}  // namespace deskdig
