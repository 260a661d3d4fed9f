#include "port/scaled_gdi.h"

#include <climits>

namespace deskdig {
namespace {

int screenScale = 1;

// At scale 1 the contexts are left exactly as the system gives them.
void Magnify(HDC dc) {
  if (dc == nullptr || screenScale == 1) return;
  const auto s = static_cast<FLOAT>(screenScale);
  const XFORM transform{s, 0, 0, s, 0, 0};
  SetGraphicsMode(dc, GM_ADVANCED);
  SetWorldTransform(dc, &transform);
}

}  // namespace

void SetScreenScale(int scale) { screenScale = scale >= 1 ? scale : 1; }
int ScreenScale() { return screenScale; }

}  // namespace deskdig

using deskdig::ScreenScale;

HDC ScaledGetDC(HWND window) {
  HDC dc = GetDC(window);
  deskdig::Magnify(dc);
  return dc;
}

int ScaledReleaseDC(HWND window, HDC dc) {
  // The cache hands this context out again, maybe to the system's own drawing
  // of a menu or a box, which must not come out s times larger.
  if (dc != nullptr && ScreenScale() != 1) {
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, GM_COMPATIBLE);
  }
  return ReleaseDC(window, dc);
}

int ScaledGetSystemMetrics(int index) {
  const int value = GetSystemMetrics(index);
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) return value / ScreenScale();
  return value;
}

HDC ScaledCreateCompatibleDC(HDC like) {
  HDC dc = CreateCompatibleDC(like);
  deskdig::Magnify(dc);
  return dc;
}

HBITMAP ScaledCreateCompatibleBitmap(HDC like, int w, int h) {
  const int s = ScreenScale();
  if (w > INT_MAX / s || h > INT_MAX / s) return nullptr;
  return CreateCompatibleBitmap(like, w * s, h * s);
}
