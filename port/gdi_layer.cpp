// Our stand-in for the USER/GDI functions off Windows: handles, clipping and the
// key table; the pixels themselves live in the installed back end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "port/key_table.h"
#include "port/screen_backend.h"
#include "port/winapi.h"

struct HDC__ {
  deskdig::Surface* target = nullptr;  // the screen, or the selected bitmap
};

struct HBITMAP__ {
  std::unique_ptr<deskdig::Surface> surface;
};

namespace deskdig {
namespace {

ScreenBackend* backend = nullptr;
HDC__ screenContext;
std::array<bool, 256> heldKeys{};

// The part of a w x h rectangle at (x, y) that lies inside a surface, as offsets
// into the rectangle. 64-bit so that no coordinate the game can pass overflows.
struct Span {
  std::int64_t from, to;
};
Span Inside(std::int64_t pos, std::int64_t len, std::int64_t extent) {
  return {std::max<std::int64_t>(0, -pos), std::min(len, extent - pos)};
}

}  // namespace

void InstallScreenBackend(ScreenBackend* installed) {
  backend = installed;
  screenContext.target = installed ? &installed->screen() : nullptr;
}

void SetKeyHeld(int virtualKey, bool held) {
  if (virtualKey >= 0 && virtualKey < static_cast<int>(heldKeys.size())) heldKeys[virtualKey] = held;
}

void ReleaseAllKeys() { heldKeys.fill(false); }

}  // namespace deskdig

using deskdig::backend;

HDC GetDC(HWND window) {
  if (window != nullptr || backend == nullptr) return nullptr;
  return &deskdig::screenContext;
}

// The screen's context is one for the whole run; there is nothing to give back.
int ReleaseDC(HWND, HDC dc) { return dc == &deskdig::screenContext ? 1 : 0; }

int GetSystemMetrics(int index) {
  if (backend == nullptr) return 0;
  switch (index) {
    case SM_CXSCREEN: return backend->screen().width();
    case SM_CYSCREEN: return backend->screen().height();
    default: return 0;
  }
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  if (backend == nullptr || dst == nullptr || src == nullptr || rop != SRCCOPY) return 0;
  deskdig::Surface* to = dst->target;
  deskdig::Surface* from = src->target;
  if (to == nullptr || from == nullptr) return 0;
  // Clip against the destination and the source at once: a pixel is copied only
  // when both its source and its destination exist.
  const auto dx = deskdig::Inside(x, w, to->width()), sx1 = deskdig::Inside(sx, w, from->width());
  const auto dy = deskdig::Inside(y, h, to->height()), sy1 = deskdig::Inside(sy, h, from->height());
  const std::int64_t left = std::max(dx.from, sx1.from), right = std::min(dx.to, sx1.to);
  const std::int64_t top = std::max(dy.from, sy1.from), bottom = std::min(dy.to, sy1.to);
  if (left < right && top < bottom) {
    backend->copy(*to, static_cast<int>(x + left), static_cast<int>(y + top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top), *from, static_cast<int>(sx + left), static_cast<int>(sy + top));
  }
  return 1;
}

BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop) {
  if (backend == nullptr || dst == nullptr || dst->target == nullptr || rop != WHITENESS) return 0;
  deskdig::Surface* to = dst->target;
  const auto cx = deskdig::Inside(x, w, to->width());
  const auto cy = deskdig::Inside(y, h, to->height());
  if (cx.from < cx.to && cy.from < cy.to) {
    backend->fillWhite(*to, static_cast<int>(x + cx.from), static_cast<int>(y + cy.from),
                       static_cast<int>(cx.to - cx.from), static_cast<int>(cy.to - cy.from));
  }
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (backend == nullptr || dc == nullptr || dc->target == nullptr || !dc->target->contains(x, y)) return CLR_INVALID;
  return backend->pixel(*dc->target, x, y);
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= static_cast<int>(deskdig::heldKeys.size())) return 0;
  return deskdig::heldKeys[virtualKey] ? static_cast<SHORT>(0x80) : static_cast<SHORT>(0);
}

HDC CreateCompatibleDC(HDC) { return new HDC__{}; }

HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  if (backend == nullptr || w <= 0 || h <= 0) return nullptr;
  return new HBITMAP__{backend->createSurface(w, h)};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  dc->target = static_cast<HBITMAP__*>(object)->surface.get();
  return nullptr;  // no previous bitmap is ever handed back: DCs start empty here
}

BOOL DeleteDC(HDC dc) {
  if (dc == &deskdig::screenContext) return 0;
  delete dc;
  return 1;
}

BOOL DeleteObject(HGDIOBJ object) {
  delete static_cast<HBITMAP__*>(object);
  return 1;
}
