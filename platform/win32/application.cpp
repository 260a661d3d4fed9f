#include "platform/win32/application.h"

#include "app/main_form.h"
#include "platform/win32/desktop_repaint.h"
#include "platform/win32/main_window.h"
#include "platform/win32/win32_text.h"

namespace {
TApplication application;
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  Title = name.substr(0, name.find_last_of(L'.'));
}

void TApplication::CreateForm(TForm1*& form) {
  // The game has one form, so the form created is the main form.
  mainForm_ = std::make_unique<TForm1>(this);
  form = mainForm_.get();
  window_ = std::make_unique<deskdig::win32::MainWindow>(*this, *mainForm_, std::vector<TTimer*>{mainForm_->Timer1});
}

void TApplication::Run() {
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
  window_.reset();
  deskdig::win32::RepaintDesktop();
}

void TApplication::ShowException(const std::exception& error) {
  ++showingException_;
  HWND owner = window_ ? window_->Handle() : nullptr;
  MessageBoxW(owner, deskdig::win32::Widen(error.what()).c_str(), Title.c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  --showingException_;
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
  // A menu open now would keep its loop running until the user closes it.
  EndMenu();
}
