// The program's run, the same on every platform: the application object on the
// platform's window shell creates the main form (which starts the game) and runs
// the event loop until the form closes; then the desktop is repainted.
#pragma once

class WindowShell;

// Returns the exit status: 0 after a normal run, 1 when the start failed (the
// error has been shown).
int RunProgram(WindowShell& shell);
