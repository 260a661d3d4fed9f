// deskdig's entry on Windows: the Win32 window shell, then the program's run
// (game/app/program.h). The screen is the system's own.
#include "game/app/program.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_shell.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  deskdig::win32::DeclareDpiAwareness();
  deskdig::win32::Win32Shell shell;
  return RunProgram(shell);
}
