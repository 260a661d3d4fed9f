// Where other programs drew on the screen since the game last drew there.
//
// On the root window the game's drawing lasts only until another program draws
// over it. The DAMAGE extension tells where that happened (damage on the root
// includes drawing inside every window, at root coordinates), so a frame that
// has nothing new to show need not draw the same figure again: only the parts
// another program drew over are drawn again.
//
// The report is the non-empty kind: one event each time the damage goes from
// nothing to something (its area is the whole root, so it says nothing about
// where). The game's own drawing damages the root too; it is taken away again
// in the same batch. An event the server made while carrying out one of the
// game's drawing requests carries that request's number: it is the game's.
// Any other means another program drew, and only then is the damaged region
// fetched (one round trip). Another program drawing in the instant between
// the game's drawing and its subtraction is taken for the game's; the caller
// bounds that by drawing everything again now and then.
//
// The game may play on one monitor of several: only the damage inside that
// part of the root is told, and every rectangle here, the game's drawing
// included, is in its coordinates.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <deque>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig {

class RootDamage {
 public:
  // `watched`: the part of the root the game plays on. Without the extension,
  // available() is false and nothing else does anything.
  RootDamage(Display* display, Window root, const PixelRect& watched);
  ~RootDamage();
  RootDamage(const RootDamage&) = delete;
  RootDamage& operator=(const RootDamage&) = delete;

  bool available() const { return damage_ != 0; }

  // The requests numbered first to last (inclusive) of this batch drew these
  // rectangles on the root: damage that is not another program's.
  void subtractOwn(const std::vector<PixelRect>& drawn, unsigned long first, unsigned long last);
  // Everything damaged so far is old news (the game draws everything again).
  void clear();
  // Takes note of one event of the display; true when it was about the damage.
  // With `follow`, areas other programs drew on are added to `others`; without,
  // the damage is left to pile up unasked (no more events come) until clear().
  bool handle(const XEvent& event, bool follow, std::vector<PixelRect>& others);

 private:
  struct Requests {
    unsigned long first, last;
  };
  static constexpr std::size_t kKeptBatches = 256;

  Display* display_;
  PixelRect watched_;
  Damage damage_ = 0;
  XserverRegion own_ = 0;  // the game's drawing of a batch, set anew each time
  std::vector<XRectangle> rectangles_;  // the game's drawing of a batch, kept for the next
  int eventBase_ = 0;
  // The drawing requests of the batches whose events may not have been read
  // yet, oldest first: events come in the order of the requests.
  std::deque<Requests> ownRequests_;
};

}  // namespace deskdig
