// The held keys that GetKeyState answers from off Windows, by virtual-key code.
// The window shell keeps it up to date from the keyboard events it receives;
// tests set it directly. On Windows GetKeyState is the system's own and this
// table is not used.
#pragma once

namespace deskdig {

void SetKeyHeld(int virtualKey, bool held);
void ReleaseAllKeys();

}  // namespace deskdig
