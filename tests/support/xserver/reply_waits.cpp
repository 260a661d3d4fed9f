#include "reply_waits.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<unsigned long> waits{0};

}  // namespace

// Xlib's internal header defines macros that break the standard library; the
// reply is passed through untouched, so an untyped pointer does.
extern "C" Status _XReply(Display* display, void* reply, int extra, Bool discard) {
  using Real = Status (*)(Display*, void*, int, Bool);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_XReply"));
  waits.fetch_add(1, std::memory_order_relaxed);
  return real(display, reply, extra, discard);
}

namespace deskdig::testing {

unsigned long ReplyWaits() { return waits.load(std::memory_order_relaxed); }

}  // namespace deskdig::testing
