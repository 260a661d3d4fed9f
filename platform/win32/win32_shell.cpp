#include "platform/win32/win32_shell.h"

#include "platform/win32/desktop_repaint.h"
#include "platform/win32/main_window.h"
#include "platform/win32/start_error.h"
#include "platform/win32/win32_text.h"

namespace deskdig::win32 {

Win32Shell::Win32Shell() = default;
Win32Shell::~Win32Shell() = default;

void Win32Shell::Initialize() {
  // No application title of its own: error boxes carry the program file's name.
  title_ = ProgramTitle();
}

void Win32Shell::AdoptMainForm(TForm& form) { window_ = std::make_unique<MainWindow>(*this, form); }

void Win32Shell::Run() {
  if (!window_) return;
  window_->Show();
  MSG message;
  // The flag, not only WM_QUIT, ends the loop: a menu's own loop, running
  // when the program is told to end, takes the WM_QUIT and drops it.
  while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window_->TranslateShortCut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  window_->Linger();
}

void Win32Shell::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
  // A menu open now would keep its loop running until the user closes it.
  EndMenu();
}

void Win32Shell::ShowException(const std::string& message) {
  ++showingException_;
  HWND owner = window_ ? window_->Handle() : nullptr;
  MessageBoxW(owner, Widen(message).c_str(), title_.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  --showingException_;
}

void Win32Shell::DropMainForm() { window_.reset(); }

void Win32Shell::RepaintDesktop() { deskdig::win32::RepaintDesktop(); }

}  // namespace deskdig::win32
