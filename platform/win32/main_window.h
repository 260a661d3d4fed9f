// The form's window on Win32: a top-level window with the form's place, size,
// border, title and menu, its timers as window timers, and its keys and close
// routed to the form's handlers.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "forms/form_binding.h"
#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "platform/win32/form_menu.h"
#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

class Win32Shell;

class MainWindow {
 public:
  // Creates the window, not yet shown, and arms the form's enabled timers.
  // Throws Exception when the window or a timer cannot be had.
  MainWindow(Win32Shell& shell, TForm& form);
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
  void ShowState(TWindowState state);
  void FitToForm();
  void KeyDown(WPARAM virtualKey);
  void ArmTimers();

  Win32Shell& shell_;
  TForm& form_;
  HandlerGuard guard_;
  std::vector<TTimer*> timers_;  // window timer id = index + 1
  std::unique_ptr<FormMenu> menu_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  int statusWidth_ = 0;  // the status item's room on the bar, at dpi_
  std::optional<FormWindowBinding> binding_;  // once the window exists
  bool destroying_ = false;
};

}  // namespace deskdig::win32
