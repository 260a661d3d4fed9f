/*
 * Tracks where programs other than the game drew on the root, within the watched part. The
 * constructor creates a non-empty-level damage object and a reusable region only when both DAMAGE
 * and XFixes exist. subtractOwn removes each batch's drawing from the damage and remembers that
 * batch's request-number range. handle uses those ranges to tell the game's events from others'
 * and, when following, fetches the damaged region clipped to the watched area.
 */
#include "platform/x11/root_damage.h"

#include <X11/extensions/Xfixes.h>

#include "platform/x11/rect_overlap.h"

namespace deskdig {

RootDamage::RootDamage(Display* display, Window root, const PixelRect& watched)
    : display_(display), watched_(watched) {
  int errorBase = 0, fixesEvents = 0, fixesErrors = 0;
  // If either extension is missing, damage_ stays 0, so available() is false and every method
  // returns early.
  if (!XDamageQueryExtension(display, &eventBase_, &errorBase)) return;
  // Regions are XFixes objects.
  if (!XFixesQueryExtension(display, &fixesEvents, &fixesErrors)) return;
  damage_ = XDamageCreate(display, root, XDamageReportNonEmpty);
  own_ = XFixesCreateRegion(display, nullptr, 0);
}

RootDamage::~RootDamage() {
  if (own_ != 0) XFixesDestroyRegion(display_, own_);
  if (damage_ != 0) XDamageDestroy(display_, damage_);
}

void RootDamage::subtractOwn(const std::vector<PixelRect>& drawn, unsigned long first, unsigned long last) {
  if (damage_ == 0 || drawn.empty()) return;
  ownRequests_.push_back({first, last});
  // Only the newest 256 batch ranges are kept.
  if (ownRequests_.size() > kKeptBatches) ownRequests_.pop_front();
  rectangles_.clear();
  for (const PixelRect& r : drawn) {
    // Converts to root coordinates: with watched x at 1920, a drawn x of 10 becomes 1930.
    rectangles_.push_back({static_cast<short>(r.x + watched_.x), static_cast<short>(r.y + watched_.y),
                          static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
  }
  XFixesSetRegion(display_, own_, rectangles_.data(), static_cast<int>(rectangles_.size()));
  XDamageSubtract(display_, damage_, own_, None);
}

void RootDamage::clear() {
  // The game's requests still on their way keep being known as its own.
  if (damage_ != 0) XDamageSubtract(display_, damage_, None, None);
}

bool RootDamage::handle(const XEvent& event, bool follow, std::vector<PixelRect>& others) {
  if (damage_ == 0 || event.type != eventBase_ + XDamageNotify) return false;
  const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
  if (notify.damage != damage_) return false;
  while (!ownRequests_.empty() && ownRequests_.front().last < notify.serial) ownRequests_.pop_front();
  if (!ownRequests_.empty() && ownRequests_.front().first <= notify.serial) return true;  // the game's drawing
  // The damage is not subtracted here, so it stays non-empty and no further events come.
  if (!follow) return true;
  const XserverRegion parts = XFixesCreateRegion(display_, nullptr, 0);
  // Empties the damage into `parts`, so the next drawing reports again.
  XDamageSubtract(display_, damage_, None, parts);
  int count = 0;
  XRectangle* rectangles = XFixesFetchRegion(display_, parts, &count);
  for (int i = 0; i < count; ++i) {
    // Another monitor's windows are no concern of the game's.
    const PixelRect seen =
        Overlap({rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height}, watched_);
    // Root rectangle (1900, 0, 100, 50) with watched (1920, 0, 1920, 1080) overlaps as (1920, 0,
    // 80, 50) and is pushed as (0, 0, 80, 50).
    if (!seen.empty()) others.push_back({seen.x - watched_.x, seen.y - watched_.y, seen.w, seen.h});
  }
  if (rectangles != nullptr) XFree(rectangles);
  XFixesDestroyRegion(display_, parts);
  return true;
}

}  // namespace deskdig
