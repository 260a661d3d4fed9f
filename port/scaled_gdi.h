// The game's screen on Windows at a whole scale s (Windows only).
//
// The program is per-monitor DPI aware, so GDI works in the screen's own
// pixels; on a 200% monitor the game would be half the size of everything
// else. Instead the game plays on a screen s times smaller: each game pixel is
// an s x s block of screen pixels. GDI does the arithmetic: every device
// context the game draws on or reads gets a world transform scaling by s, and
// every bitmap made for one is s times larger, so copies between the screen
// and the bitmaps stay 1:1 in screen pixels (the snapshot keeps the full
// picture, a restore shows it at full resolution) while fills, glyphs and
// holes cover whole blocks, and a pixel read answers the top-left screen pixel
// of its block.
//
// port/winapi.h routes the game's GetDC, ReleaseDC, GetSystemMetrics,
// CreateCompatibleDC and CreateCompatibleBitmap here; the window shell keeps
// the system's own (platform/win32/win32_api.h).
#pragma once

#ifndef _WIN32
#error "port/scaled_gdi.h is for Windows only"
#endif

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace deskdig {

// Set once by the entry, before the game starts; 1 until then.
void SetScreenScale(int scale);
int ScreenScale();

}  // namespace deskdig

// The screen's device context, scaled. The transform is taken off again when
// the context goes back to the system's cache.
HDC ScaledGetDC(HWND window);
int ScaledReleaseDC(HWND window, HDC dc);
// SM_CXSCREEN and SM_CYSCREEN: the primary monitor divided by the scale,
// rounded down. Every other index as the system answers.
int ScaledGetSystemMetrics(int index);
// A memory device context, scaled.
HDC ScaledCreateCompatibleDC(HDC like);
// A w x h game bitmap: s*w x s*h screen pixels. None when that is too large.
HBITMAP ScaledCreateCompatibleBitmap(HDC like, int w, int h);
