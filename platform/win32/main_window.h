// The form's window on Win32: a top-level window with the form's place, size,
// border, title and menu, its timers as window timers, and its keys and close
// routed to the form's handlers.
#pragma once

#include <memory>
#include <vector>

#include "forms/forms.h"
#include "platform/win32/form_menu.h"
#include "platform/win32/win32_api.h"

class TApplication;

namespace deskdig::win32 {

class MainWindow {
 public:
  // Creates the window, not yet shown, and arms the enabled timers. Throws
  // Exception when the window or a timer cannot be had.
  MainWindow(TApplication& application, TForm& form, std::vector<TTimer*> timers);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return window_; }
  void Show();
  // Runs the menu command a shortcut key names; true when the message was one.
  bool TranslateShortCut(MSG& message);
  // Called once the message loop has ended: stops the timers and keeps the
  // window on the screen for a moment, handling its messages.
  void Linger();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs one of the form's handlers; an exception leaving it is shown and the
  // program goes on, as with every event the loop dispatches.
  template <typename Handler>
  void Guarded(Handler&& handler);
  void CloseForm();
  void ShowState(TWindowState state);
  void KeyDown(WPARAM virtualKey);
  void ArmTimers();

  TApplication& application_;
  TForm& form_;
  std::vector<TTimer*> timers_;  // window timer id = index + 1
  std::unique_ptr<FormMenu> menu_;
  HWND window_ = nullptr;
  bool destroying_ = false;
};

}  // namespace deskdig::win32
