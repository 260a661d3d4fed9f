// Our stand-in for the USER/GDI functions off Windows: handles, clipping, the
// bitmaps (memory_bitmap.h), the key table, and the screen's drawing sent batch
// by batch (screen_changes.h) to the installed back end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "port/key_table.h"
#include "port/memory_bitmap.h"
#include "port/screen_backend.h"
#include "port/screen_changes.h"
#include "port/winapi.h"
#include "port/written_mask.h"

struct HBITMAP__ {
  explicit HBITMAP__(int w, int h) : pixels(w, h) {}
  deskdig::MemoryBitmap pixels;
  // Made when the bitmap first receives a copy of the screen: which of its
  // pixels the game wrote since, so that a copy back to the screen at the same
  // place can tell a restore of the captured desktop from a drawing.
  std::unique_ptr<deskdig::WrittenMask> written;

  void noteWritten(const deskdig::PixelRect& area) {
    if (written) written->markWritten(area);
  }
};

// The screen's context has no bitmap; every other context has one selected
// (or none yet, when nothing is drawn through it).
struct HDC__ {
  HBITMAP__* bitmap = nullptr;
};

namespace deskdig {
namespace {

ScreenBackend* backend = nullptr;
PixelSize screenSize;
HDC__ screenContext;
std::array<bool, 256> heldKeys{};
ScreenChanges screenChanges;
bool sendEveryDrawing = false;
// The screen as the first read of it found it; every later read sees the same.
std::shared_ptr<ScreenPicture> captured;

bool IsScreen(const HDC__* dc) { return dc == &screenContext; }

PixelSize SizeOf(const HDC__& dc) {
  if (IsScreen(&dc)) return screenSize;
  return {dc.bitmap->pixels.width(), dc.bitmap->pixels.height()};
}

ScreenPicture& Captured() {
  if (!captured) captured = backend->capture();
  return *captured;
}

Pixel CapturedPixel(int x, int y) {
  Pixel value = 0;
  Captured().read({x, y, 1, 1}, &value, 1);
  return value;
}

// A copy already clipped to both surfaces.
void CopyClipped(HDC__& dst, const PixelRect& area, HDC__& src, int sx, int sy) {
  if (IsScreen(&dst)) {
    if (IsScreen(&src)) {
      // The game never copies within the screen; what the screen showed is read.
      screenChanges.draw(area, [&](int x, int y) { return CapturedPixel(sx + x - area.x, sy + y - area.y); });
      return;
    }
    MemoryBitmap& from = src.bitmap->pixels;
    const WrittenMask* restore = src.bitmap->written && sx == area.x && sy == area.y ? src.bitmap->written.get() : nullptr;
    screenChanges.draw(area, [&](int x, int y) {
      const Pixel value = from.at(sx + x - area.x, sy + y - area.y);
      return restore != nullptr && !restore->written(x, y) ? value | kRestored : value;
    });
    return;
  }
  HBITMAP__& to = *dst.bitmap;
  if (!IsScreen(&src)) {
    to.pixels.copy(area, src.bitmap->pixels, sx, sy);
    to.noteWritten(area);
    return;
  }
  Captured();
  to.pixels.copy(area, captured, sx, sy);
  if (!to.written) to.written = std::make_unique<WrittenMask>(to.pixels.width(), to.pixels.height());
  to.written->markCaptured(area);
}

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
  screenSize = installed ? installed->size() : PixelSize{};
  screenChanges.clear();
  captured.reset();
  sendEveryDrawing = false;
}

void FlushScreen() {
  if (backend == nullptr) return;
  for (const PixelRect& area : backend->drawnByOthers()) screenChanges.forget(area);
  if (sendEveryDrawing) screenChanges.forgetAll();
  screenChanges.send(*backend);
  backend->endBatch();
}

bool ScreenHasNews() {
  if (backend == nullptr) return false;
  const ScreenNews news = backend->news();
  return news.redo || sendEveryDrawing ||
         std::any_of(news.drawnByOthers.begin(), news.drawnByOthers.end(),
                     [](const PixelRect& area) { return screenChanges.lastBatchDrewNear(area); });
}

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
  switch (index) {
    case SM_CXSCREEN: return deskdig::screenSize.width;
    case SM_CYSCREEN: return deskdig::screenSize.height;
    default: return 0;
  }
}

namespace {

// A context that can be drawn through: the screen's while a back end is
// installed, or one with a bitmap selected.
bool Usable(const HDC__* dc) { return dc != nullptr && (deskdig::IsScreen(dc) ? backend != nullptr : dc->bitmap != nullptr); }

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  if (!Usable(dst) || !Usable(src) || rop != SRCCOPY) return 0;
  const deskdig::PixelSize to = deskdig::SizeOf(*dst), from = deskdig::SizeOf(*src);
  // Clip against the destination and the source at once: a pixel is copied only
  // when both its source and its destination exist.
  const auto dx = deskdig::Inside(x, w, to.width), sx1 = deskdig::Inside(sx, w, from.width);
  const auto dy = deskdig::Inside(y, h, to.height), sy1 = deskdig::Inside(sy, h, from.height);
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
  if (!Usable(dst) || rop != WHITENESS) return 0;
  const deskdig::PixelSize to = deskdig::SizeOf(*dst);
  const auto cx = deskdig::Inside(x, w, to.width);
  const auto cy = deskdig::Inside(y, h, to.height);
  if (cx.from < cx.to && cy.from < cy.to) {
    const deskdig::PixelRect area{static_cast<int>(x + cx.from), static_cast<int>(y + cy.from),
                                  static_cast<int>(cx.to - cx.from), static_cast<int>(cy.to - cy.from)};
    if (deskdig::IsScreen(dst)) {
      deskdig::screenChanges.draw(area, [](int, int) { return deskdig::kWhite; });
    } else {
      dst->bitmap->pixels.fill(area, deskdig::kWhite);
      dst->bitmap->noteWritten(area);
    }
  }
  return 1;
}

// The screen reads as it was captured: the game reads it once, at its start.
COLORREF GetPixel(HDC dc, int x, int y) {
  if (!Usable(dc)) return CLR_INVALID;
  const deskdig::PixelSize size = deskdig::SizeOf(*dc);
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return CLR_INVALID;
  if (deskdig::IsScreen(dc)) return deskdig::CapturedPixel(x, y);
  return dc->bitmap->pixels.at(x, y);
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= static_cast<int>(deskdig::heldKeys.size())) return 0;
  return deskdig::heldKeys[virtualKey] ? static_cast<SHORT>(0x80) : static_cast<SHORT>(0);
}

HDC CreateCompatibleDC(HDC) { return new HDC__{}; }

HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  return new HBITMAP__(w, h);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr || deskdig::IsScreen(dc)) return nullptr;
  dc->bitmap = static_cast<HBITMAP__*>(object);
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
