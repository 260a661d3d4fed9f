// <windows.h> with the same settings the game core sees through port/winapi.h,
// so the shell and the core agree on every declaration. The shell's window,
// menu and boxes are the system's at the monitor's DPI, not the game's scaled
// screen: the port's routing of the screen functions is taken off here.
#pragma once

#include "port/winapi.h"

#ifndef _WIN32
#error "platform/win32 builds for Windows only"
#endif

#undef GetDC
#undef ReleaseDC
#undef GetSystemMetrics
#undef CreateCompatibleDC
#undef CreateCompatibleBitmap
