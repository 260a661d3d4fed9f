// The screen and keyboard operations the game is written against.
//
// On Windows these are the system's own USER/GDI functions, the screen's seen
// through a whole scale (port/scaled_gdi.h). Everywhere else this
// header declares a small layer of ours with the same names and meanings, which
// forwards to whichever screen back end the program installed (see
// port/screen_backend.h). This is the only platform-facing header the game core
// includes.
#pragma once

#ifdef _WIN32

// <windows.h>, and the screen at the program's scale: the game's screen, its
// device context and its image controls' bitmaps go through the port's own
// functions (port/scaled_gdi.h); every other name is the system's.
#include "port/scaled_gdi.h"

#define GetDC ScaledGetDC
#define ReleaseDC ScaledReleaseDC
#define GetSystemMetrics ScaledGetSystemMetrics
#define CreateCompatibleDC ScaledCreateCompatibleDC
#define CreateCompatibleBitmap ScaledCreateCompatibleBitmap

#else

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using BOOL = int;
using COLORREF = std::uint32_t;

// Opaque handles; their insides belong to the layer.
struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;
struct HWND__;
using HWND = HWND__*;

// A pixel read outside a bitmap; no real pixel (0x00bbggrr) ever equals it.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Raster operations: the two the game uses.
inline constexpr DWORD SRCCOPY = 0x00CC0020u;
inline constexpr DWORD WHITENESS = 0x00FF0062u;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F5 = 0x74;

// The device context of the whole screen when given no window.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetSystemMetrics(int index);

// Copies w x h pixels unchanged; destination pixels outside the destination are
// not written. Source pixels outside the source leave their destination pixels
// as they were.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// WHITENESS only: every pixel of the rectangle inside the target turns white.
BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop);
// 0x00bbggrr inside the bitmap, CLR_INVALID outside it.
COLORREF GetPixel(HDC dc, int x, int y);
// Bit 0x80 set while the key is held.
SHORT GetKeyState(int virtualKey);

// Off-screen bitmaps in the screen's pixel format, for the image controls.
HDC CreateCompatibleDC(HDC like);
HBITMAP CreateCompatibleBitmap(HDC like, int w, int h);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteDC(HDC dc);
BOOL DeleteObject(HGDIOBJ object);

#endif
