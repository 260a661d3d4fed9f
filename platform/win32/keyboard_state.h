// The thread's view of which keys are held, as GetKeyState answers it.
#pragma once

namespace deskdig::win32 {

// Marks every key as released in this thread's keyboard state. Windows tracks a
// key as held from the key-down message its thread read until the matching key-up;
// a key released after the focus went to another program sends that key-up to the
// other program, so without this the game would go on seeing the key held.
void ReleaseHeldKeys();

}  // namespace deskdig::win32
