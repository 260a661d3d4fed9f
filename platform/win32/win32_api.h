// <windows.h> with the same settings the game core sees through world/winapi.h,
// so the shell and the core agree on every declaration.
#pragma once

#include "world/winapi.h"

#ifndef _WIN32
#error "platform/win32 builds for Windows only"
#endif
