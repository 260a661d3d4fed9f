// Whether a compositing manager runs on the screen, and when one starts or stops.
//
// A compositor owns the selection _NET_WM_CM_S<screen> for as long as it runs.
// XFixes reports every change of that selection's owner as an event, so
// following it costs no round trip: the events are read with everything else.
#pragma once

#include <X11/Xlib.h>

namespace deskdig {

// Whether a compositor runs now; one round trip.
bool CompositorRunsNow(Display* display, int screen);

class CompositorWatch {
 public:
  // Asks the server once who owns the selection now, and for the events that
  // tell when that changes (when the server offers XFixes).
  CompositorWatch(Display* display, int screen);
  CompositorWatch(const CompositorWatch&) = delete;
  CompositorWatch& operator=(const CompositorWatch&) = delete;

  bool compositorRuns() const { return runs_; }

  // Takes note of one event of the display; true when it was about the
  // selection (compositorRuns() may then have changed).
  bool handle(const XEvent& event);

 private:
  Atom selection_ = 0;
  int fixesEventBase_ = -1;
  bool runs_ = false;
};

}  // namespace deskdig
