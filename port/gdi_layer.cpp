// Our stand-in for the USER/GDI functions off Windows: handles, clipping, the
// key table, and the screen's drawing sent batch by batch (screen_changes.h);
// the pixels themselves live in the installed back end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "port/key_table.h"
#include "port/screen_backend.h"
#include "port/screen_changes.h"
#include "port/winapi.h"
#include "port/written_mask.h"

struct HBITMAP__ {
  std::unique_ptr<deskdig::Surface> surface;
  // Made when the bitmap first receives a copy of the screen: which of its
  // pixels the game wrote since, so that a copy back to the screen at the same
  // place can tell a restore of the captured desktop from a drawing.
  std::unique_ptr<deskdig::WrittenMask> written;

  void noteWritten(const deskdig::PixelRect& area) {
    if (written) written->markWritten(area);
  }
};

struct HDC__ {
  deskdig::Surface* target = nullptr;  // the screen, or the selected bitmap
  HBITMAP__* bitmap = nullptr;         // the selected bitmap; none for the screen
};

namespace deskdig {
namespace {

ScreenBackend* backend = nullptr;
HDC__ screenContext;
std::array<bool, 256> heldKeys{};
ScreenChanges screenChanges;
bool sendEveryDrawing = false;

bool IsScreen(const HDC__* dc) { return dc == &screenContext; }

// The screen as the back end holds it must be up to date before it is read.
void SendPendingDrawing() {
  if (backend != nullptr) screenChanges.send(*backend, sendEveryDrawing);
}

// The part of a w x h rectangle at (x, y) that lies inside a surface, as offsets
// into the rectangle. 64-bit so that no coordinate the game can pass overflows.
struct Span {
  std::int64_t from, to;
};
Span Inside(std::int64_t pos, std::int64_t len, std::int64_t extent) {
  return {std::max<std::int64_t>(0, -pos), std::min(len, extent - pos)};
}

// A copy already clipped to both surfaces.
void CopyClipped(HDC__& dst, const PixelRect& area, HDC__& src, int sx, int sy) {
  if (IsScreen(&dst)) {
    if (IsScreen(&src)) {
      // The game never copies within the screen; what the screen shows is read.
      SendPendingDrawing();
      screenChanges.draw(area, [&](int x, int y) { return backend->pixel(*src.target, sx + x - area.x, sy + y - area.y); });
      return;
    }
    const WrittenMask* restore = src.bitmap && src.bitmap->written && sx == area.x && sy == area.y
                                     ? src.bitmap->written.get() : nullptr;
    screenChanges.draw(area, [&](int x, int y) {
      const Pixel value = backend->pixel(*src.target, sx + x - area.x, sy + y - area.y);
      return restore != nullptr && !restore->written(x, y) ? value | kRestored : value;
    });
    return;
  }
  if (IsScreen(&src)) SendPendingDrawing();  // the capture sees everything drawn so far
  backend->copy(*dst.target, area.x, area.y, area.w, area.h, *src.target, sx, sy);
  if (dst.bitmap == nullptr) return;
  if (IsScreen(&src)) {
    if (!dst.bitmap->written) {
      dst.bitmap->written = std::make_unique<WrittenMask>(dst.target->width(), dst.target->height());
    }
    dst.bitmap->written->markCaptured(area);
  } else {
    dst.bitmap->noteWritten(area);
  }
}

}  // namespace

void InstallScreenBackend(ScreenBackend* installed) {
  backend = installed;
  screenContext.target = installed ? &installed->screen() : nullptr;
  screenChanges.clear();
  sendEveryDrawing = false;
}

void FlushScreen() {
  if (backend == nullptr) return;
  backend->catchUp();
  SendPendingDrawing();
  backend->flush();
}

void ForgetScreen(const PixelRect& area) { screenChanges.forget(area); }

void ForgetWholeScreen() { screenChanges.forgetAll(); }

void SendEveryDrawing(bool every) { sendEveryDrawing = every; }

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
    const deskdig::PixelRect area{static_cast<int>(x + left), static_cast<int>(y + top),
                                  static_cast<int>(right - left), static_cast<int>(bottom - top)};
    deskdig::CopyClipped(*dst, area, *src, static_cast<int>(sx + left), static_cast<int>(sy + top));
  }
  return 1;
}

BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop) {
  if (backend == nullptr || dst == nullptr || dst->target == nullptr || rop != WHITENESS) return 0;
  deskdig::Surface* to = dst->target;
  const auto cx = deskdig::Inside(x, w, to->width());
  const auto cy = deskdig::Inside(y, h, to->height());
  if (cx.from < cx.to && cy.from < cy.to) {
    const deskdig::PixelRect area{static_cast<int>(x + cx.from), static_cast<int>(y + cy.from),
                                  static_cast<int>(cx.to - cx.from), static_cast<int>(cy.to - cy.from)};
    if (deskdig::IsScreen(dst)) {
      deskdig::screenChanges.draw(area, [](int, int) { return deskdig::kWhite; });
    } else {
      backend->fillWhite(*to, area.x, area.y, area.w, area.h);
      if (dst->bitmap != nullptr) dst->bitmap->noteWritten(area);
    }
  }
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (backend == nullptr || dc == nullptr || dc->target == nullptr || !dc->target->contains(x, y)) return CLR_INVALID;
  if (deskdig::IsScreen(dc)) deskdig::SendPendingDrawing();
  return backend->pixel(*dc->target, x, y);
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= static_cast<int>(deskdig::heldKeys.size())) return 0;
  return deskdig::heldKeys[virtualKey] ? static_cast<SHORT>(0x80) : static_cast<SHORT>(0);
}

HDC CreateCompatibleDC(HDC) { return new HDC__{}; }

HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  if (backend == nullptr || w <= 0 || h <= 0) return nullptr;
  return new HBITMAP__{backend->createSurface(w, h), nullptr};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  dc->bitmap = static_cast<HBITMAP__*>(object);
  dc->target = dc->bitmap->surface.get();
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
