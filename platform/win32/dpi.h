// Physical pixels on scaled displays. The program declares itself per-monitor
// DPI aware in its manifest (deskdig.manifest), so that GetSystemMetrics, the
// screen's device context, BitBlt and GetPixel all work in the screen's own
// pixels; the form's sizes are at 96 DPI and are scaled to the window's DPI.
#pragma once

#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

inline constexpr UINT kFormDpi = 96;  // the form's PixelsPerInch

// Where the manifest was not honoured (an older Windows, a loader that ignores
// it), declares the awareness at run time, the best the system offers.
void DeclareDpiAwareness();
// The DPI of the monitor the window is on; the system's where that cannot be told.
UINT WindowDpi(HWND window);
// The DPI of the primary monitor, the one the game plays on; the system's
// where that cannot be told.
UINT PrimaryMonitorDpi();
// A length of the form, at 96 DPI, in pixels at `dpi`.
inline int Scaled(int length, UINT dpi) { return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kFormDpi)); }

}  // namespace deskdig::win32
