// Whether a key is down now: bit 0x80 of what GetKeyState returns for it.
#pragma once

#include "port/winapi.h"

inline bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x80) != 0; }
