#include "platform/win32/dpi.h"

namespace deskdig::win32 {
namespace {

// Looked up at run time: these came with Windows 10, and the program starts on
// older systems too.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                           : nullptr;
}

UINT SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kFormDpi;
}

}  // namespace

void DeclareDpiAwareness() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; refused harmlessly when the
    // manifest has already set it.
    set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));
    return;
  }
  SetProcessDPIAware();
}

UINT WindowDpi(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  if (auto get = User32Function<GetDpi>("GetDpiForWindow")) {
    const UINT dpi = get(window);
    if (dpi != 0) return dpi;
  }
  return SystemDpi();
}

UINT PrimaryMonitorDpi() {
  // shcore.dll's GetDpiForMonitor came with Windows 8.1; loaded only here, so
  // that the program needs no more than the system's oldest DLLs to start.
  using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    const auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    // MDT_EFFECTIVE_DPI: the scale the user chose for that monitor.
    const bool told = get != nullptr &&
                      SUCCEEDED(get(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) && x > 0;
    FreeLibrary(shcore);
    if (told) return x;
  }
  return SystemDpi();
}

}  // namespace deskdig::win32
