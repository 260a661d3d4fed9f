// What the drawing tests draw across the composited desktop after the game
// start, and what the screen shows then: a window opened since, a white fill
// across the first window's edge and its button, and an area restored from the
// world over both. On the root the restore paints the launch picture over the
// late window; in the overlay it shows whatever lies beneath now.
#pragma once

#include "composited_screen.h"
#include "game/world/world_surfaces.h"
#include "x11_game.h"

namespace deskdig::testing {

inline void DrawAcrossTheDesktop(CompositedScreen& screen, TForm1& form) {
  screen.painter().mapWindow(kLateWindowBox, kShadow, {0, 0, 0, 0}, kShadow);
  PaintWhite(kFillAcrossWindowEdge);
  RestoreFromWorld(form, kRestoredBox.x, kRestoredBox.y, kRestoredBox.w, kRestoredBox.h);
}

inline Pixel DrawnAcrossTheDesktopColourAt(int x, int y, bool inOverlay) {
  if (kRestoredBox.contains(x, y)) {
    return inOverlay && kLateWindowBox.contains(x, y) ? kShadow : ComposedDesktopColourAt(x, y);
  }
  if (kFillAcrossWindowEdge.contains(x, y)) return kWhite;
  if (kLateWindowBox.contains(x, y)) return kShadow;
  return ComposedDesktopColourAt(x, y);
}

inline Pixel DrawnAcrossTheDesktopInOverlayColourAt(int x, int y) { return DrawnAcrossTheDesktopColourAt(x, y, true); }

}  // namespace deskdig::testing
