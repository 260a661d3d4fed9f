#include "platform/win32/desktop_repaint.h"

#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

namespace {

constexpr wchar_t kCoverClass[] = L"deskdigCover";
// How long the covers may take to be shown; a few milliseconds when the
// machine is not busy.
constexpr DWORD kCoverDeadlineMilliseconds = 2000;

// Covers painted since they were made: a cover is painted once it is shown.
int paintedCovers = 0;

// A cover paints nothing: while it is up the screen keeps showing what it showed.
LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      ValidateRect(window, nullptr);
      ++paintedCovers;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND ShowCover(int x, int y, int width, int height) {
  HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass, L"", WS_POPUP, x, y,
                               width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (cover != nullptr) ShowWindow(cover, SW_SHOWNOACTIVATE);
  return cover;
}

// Under Wine the game's drawing on the screen reaches the X server on one
// connection and windows are shown and taken away on another, and the server
// may serve the second first: a busy server can still hold the game's last
// frame when the covers are gone, and that frame then stays. Reading a pixel
// of the screen waits until the server has done everything drawn before it.
void WaitUntilDrawingIsShown(int x, int y) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
}

}  // namespace

void RepaintDesktop() {
  // The windows of Windows programs and the desktop itself.
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);

  // Under Wine the other windows belong to X, where only exposing them makes
  // them repaint: cover the whole screen with windows of our own for a moment.
  // Two halves, because Wine hands a popup that covers the whole screen to the
  // window manager, which keeps it below the windows it does not manage.
  WNDCLASSEXW coverClass{};
  coverClass.cbSize = sizeof coverClass;
  coverClass.lpfnWndProc = &CoverProcedure;
  coverClass.hInstance = GetModuleHandleW(nullptr);
  coverClass.lpszClassName = kCoverClass;
  if (RegisterClassExW(&coverClass) == 0) return;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int upper = height / 2;
  WaitUntilDrawingIsShown(left, top);
  paintedCovers = 0;
  HWND covers[] = {ShowCover(left, top, width, upper), ShowCover(left, top + upper, width, height - upper)};
  // Under Wine a window is shown when X maps it, later than ShowWindow returns,
  // and one destroyed before that exposes nothing: wait until both have been
  // painted. On a busy machine that took longer than the game's last frame.
  const int shown = (covers[0] != nullptr ? 1 : 0) + (covers[1] != nullptr ? 1 : 0);
  const DWORD start = GetTickCount();
  for (DWORD elapsed = 0; paintedCovers < shown && elapsed < kCoverDeadlineMilliseconds;
       elapsed = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kCoverDeadlineMilliseconds - elapsed, QS_PAINT);
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
  }
  for (HWND cover : covers) {
    if (cover != nullptr) DestroyWindow(cover);
  }
  UnregisterClassW(kCoverClass, GetModuleHandleW(nullptr));
}

}  // namespace deskdig::win32
