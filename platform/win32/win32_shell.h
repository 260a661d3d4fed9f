// The window shell on Win32.
//
// Provides (forms/window_shell.h):
//   [x] the main window with the form's styles, place, size, title and menu bar,
//       the shortcuts as an accelerator table, MAINICON (main_window.h,
//       form_menu.h)
//   [x] a window timer per enabled form timer; a late tick is not made up
//   [x] keys: WM_KEYDOWN and WM_SYSKEYDOWN to OnKeyDown; held keys released in
//       the thread's keyboard state when the window loses the focus
//       (keyboard_state.h)
//   [x] every handler in a HandlerGuard; no flush is needed (GDI draws at once)
//   [x] errors in a message box titled with the program file's name; while one
//       is open the game holds still
//   [x] the desktop repaint at the end (desktop_repaint.h)
// Does not provide: a screen back end or a key table of its own: on Windows the
// game calls the system's USER/GDI functions and GetKeyState directly.
#pragma once

#include <memory>
#include <string>

#include "forms/window_shell.h"
#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

class MainWindow;

class Win32Shell final : public WindowShell {
 public:
  Win32Shell();
  ~Win32Shell() override;
  Win32Shell(const Win32Shell&) = delete;
  Win32Shell& operator=(const Win32Shell&) = delete;

  void Initialize() override;
  void AdoptMainForm(TForm& form) override;
  void Run() override;
  void Terminate() override;
  void ShowException(const std::string& message) override;
  void DropMainForm() override;
  void RepaintDesktop() override;

  // Whether an error box is open now.
  bool ShowingException() const { return showingException_ > 0; }

 private:
  std::wstring title_;
  std::unique_ptr<MainWindow> window_;
  int showingException_ = 0;
  bool terminated_ = false;
};

}  // namespace deskdig::win32
