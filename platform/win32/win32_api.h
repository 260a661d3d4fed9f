// <windows.h> with the same settings the game core sees through port/winapi.h,
// so the shell and the core agree on every declaration.
#pragma once

#include "port/winapi.h"

#ifndef _WIN32
#error "platform/win32 builds for Windows only"
#endif
