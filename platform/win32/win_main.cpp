// deskdig's entry on Windows.
#include <exception>

#include "app/main_form.h"
#include "platform/win32/application.h"
#include "platform/win32/win32_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& error) {
    // Only a failed start gets here: errors inside the running game are shown
    // where they happen and the game goes on. A failed start is a failure.
    Application->ShowException(error);
    return 1;
  }
  return 0;
}
