#include "platform/win32/main_window.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/win32/dpi.h"
#include "platform/win32/keyboard_state.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_text.h"

namespace deskdig::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"deskdigForm";
constexpr DWORD kLingerMilliseconds = 250;

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  HINSTANCE module = ThisModule();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.hIcon = LoadIconW(module, L"MAINICON");
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0) throw Exception("The main window's class could not be registered");
  registered = true;
}

DWORD StyleOf(const TForm& form) {
  DWORD style = WS_CAPTION;
  if (form.BorderStyle == TFormBorderStyle::bsSizeable) style |= WS_THICKFRAME;
  if (form.BorderIcons & biSystemMenu) style |= WS_SYSMENU;
  if (form.BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
  if (form.BorderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
  return style;
}

int ShowCommandFor(TWindowState state) {
  switch (state) {
    case TWindowState::wsMaximized:
      return SW_MAXIMIZE;
    case TWindowState::wsMinimized:
      return SW_MINIMIZE;
    case TWindowState::wsNormal:
      break;
  }
  return SW_RESTORE;
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

TShiftState CurrentShiftState() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) shift |= ssShift;
  if (GetKeyState(VK_MENU) & 0x8000) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) & 0x8000) shift |= ssCtrl;
  return shift;
}

}  // namespace

MainWindow::MainWindow(Win32Shell& shell, TForm& form)
    : shell_(shell),
      form_(form),
      // GDI draws at once: nothing to flush after a handler.
      guard_([&shell](const std::exception& error) { shell.ShowException(error.what()); }, nullptr),
      timers_(form.Timers()) {
  RegisterWindowClass(&MainWindow::Procedure);
  menu_ = std::make_unique<FormMenu>(form.Menu != nullptr ? form.Menu->Items : std::vector<TMenuItem*>{});

  const DWORD style = StyleOf(form);
  const bool hasMenu = menu_->Bar() != nullptr;
  RECT frame{0, 0, form.ClientWidth, form.ClientHeight};
  AdjustWindowRectEx(&frame, style, hasMenu, 0);
  window_ = CreateWindowExW(0, kWindowClass, Widen(form.Caption.str()).c_str(), style, form.Left, form.Top,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, menu_->Bar(), ThisModule(),
                            this);
  if (window_ == nullptr) {
    if (hasMenu) DestroyMenu(menu_->Bar());
    throw Exception("The main window could not be created (error " + std::to_string(GetLastError()) + ")");
  }
  // The bar holds the longest status line now: its width is the room to keep.
  dpi_ = WindowDpi(window_);
  statusWidth_ = menu_->StatusWidth(window_);
  FitToForm();

  binding_.emplace(
      form_,
      [this](const std::string& text) {
        SetWindowTextW(window_, Widen(text).c_str());
        menu_->ShowStatus(window_, text);
      },
      [this](TWindowState state) { ShowState(state); });
  menu_->ShowStatus(window_, form_.Caption.str());
  menu_->FollowCaptions(window_, *binding_, [this] { FitToForm(); });
  ArmTimers();
}

MainWindow::~MainWindow() {
  binding_.reset();
  destroying_ = true;
  DestroyWindow(window_);  // also destroys the menu bar and the timers
}

void MainWindow::FitToForm() {
  // The form's client area, at the window's DPI, and as wide as the menu bar
  // needs on one row. Only growing: the user cannot resize the window, and the
  // program does not shrink it under the pointer.
  RECT client;
  GetClientRect(window_, &client);
  const int width = std::max({Scaled(form_.ClientWidth, dpi_), menu_->NeededWidth(window_, statusWidth_),
                              static_cast<int>(client.right - client.left)});
  const int height = Scaled(form_.ClientHeight, dpi_);
  // Growing the window may unwrap the bar, which changes the client height:
  // a few rounds settle it.
  for (int round = 0; round < 3; ++round) {
    GetClientRect(window_, &client);
    const int missingWidth = width - (client.right - client.left);
    const int missingHeight = height - (client.bottom - client.top);
    if (missingWidth == 0 && missingHeight == 0) break;
    RECT outer;
    GetWindowRect(window_, &outer);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + missingWidth,
                 outer.bottom - outer.top + missingHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindow::ArmTimers() {
  for (std::size_t index = 0; index < timers_.size(); ++index) {
    const TTimer& timer = *timers_[index];
    if (!timer.Enabled || timer.Interval == 0 || !timer.OnTimer) continue;
    // A window timer posts nothing: WM_TIMER is made up when the queue is empty,
    // and at most one is pending, so a late tick is not made up and ticks
    // never queue behind one another.
    if (SetTimer(window_, index + 1, timer.Interval, nullptr) == 0) throw Exception("Not enough timers available");
  }
}

void MainWindow::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
}

bool MainWindow::TranslateShortCut(MSG& message) {
  if (menu_->Accelerators() == nullptr) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  return TranslateAcceleratorW(window_, menu_->Accelerators(), &message) != 0;
}

void MainWindow::ShowState(TWindowState state) {
  if (state == TWindowState::wsMaximized) {
    // The form maximizes a window that offers no maximize box and no sizing
    // border. Windows does it regardless; a window manager under X (Wine)
    // maximizes only a window whose frame offers it and whose size is not
    // fixed, so offer both first.
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, style | WS_MAXIMIZEBOX | WS_THICKFRAME);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window_, ShowCommandFor(state));
  UpdateWindow(window_);
}

void MainWindow::Linger() {
  for (std::size_t index = 0; index < timers_.size(); ++index) KillTimer(window_, index + 1);
  // On Windows a maximize is done when ShowWindow returns. Under X (Wine) the
  // window manager carries it out on its own time (a few milliseconds under
  // openbox) and would never get to a window that goes at once; the screen
  // beneath repaints only where the maximized window was seen.
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= kLingerMilliseconds) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kLingerMilliseconds - elapsed, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Keys and clicks are no longer the game's. An Alt released now (after
      // Alt+F4 that the window manager took) would open the menu bar and hold
      // the program in the menu's own loop.
      if (IsInput(message.message) || message.message == WM_QUIT) continue;
      DispatchMessageW(&message);
    }
  }
}

void MainWindow::KeyDown(WPARAM virtualKey) {
  if (!form_.OnKeyDown) return;
  WORD key = static_cast<WORD>(virtualKey);
  form_.OnKeyDown(&form_, key, CurrentShiftState());
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Dispatch(window, message, wParam, lParam);
}

// Runs during CreateWindowExW too, before window_ is set: use `window`.
LRESULT MainWindow::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      if (wParam == 0 || wParam > timers_.size()) break;
      // While an error is on show the game holds still, so one fault does not
      // stack up a message box per tick.
      if (shell_.ShowingException()) return 0;
      TTimer* timer = timers_[wParam - 1];
      guard_.Run([timer] { timer->OnTimer(timer); });
      return 0;
    }
    case WM_COMMAND:
      if (TMenuItem* item = menu_->ItemFor(LOWORD(wParam))) {
        guard_.Run([item] { item->Click(); });
        return 0;
      }
      break;
    case WM_KEYDOWN:
      guard_.Run([this, wParam] { KeyDown(wParam); });
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+key and F10 reach the form as well, then go on to the system:
      // Alt+F4 closes and Alt or F10 opens the menu.
      guard_.Run([this, wParam] { KeyDown(wParam); });
      break;
    case WM_CLOSE:
      // The close button, the system menu's Close and Alt+F4 all end here.
      guard_.Run([this] { form_.Close(); });
      return 0;
    // Keys released from now on go to another window: count the held ones as
    // released. Another program taking over deactivates the window; the focus
    // alone goes too, to the program's own error box say.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) ReleaseHeldKeys();
      break;
    case WM_KILLFOCUS:
      ReleaseHeldKeys();
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale: take the place Windows suggests,
      // then the sizes of the form at the new DPI.
      const UINT dpi = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      statusWidth_ = MulDiv(statusWidth_, static_cast<int>(dpi), static_cast<int>(dpi_));
      dpi_ = dpi;
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (window_ != nullptr) FitToForm();
      return 0;
    }
    case WM_DESTROY:
      // Destroyed from outside (a session ending, say): the program cannot go on.
      if (!destroying_) shell_.Terminate();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace deskdig::win32
