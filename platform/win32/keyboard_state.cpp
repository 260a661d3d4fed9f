#include "platform/win32/keyboard_state.h"

#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

void ReleaseHeldKeys() {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return;
  // Bit 0x80 is "down"; bit 0x01 is the toggle of Caps Lock and the like, which
  // the user's lights show and which stays as it is.
  for (BYTE& key : keys) key = static_cast<BYTE>(key & ~0x80);
  SetKeyboardState(keys);
}

}  // namespace deskdig::win32
