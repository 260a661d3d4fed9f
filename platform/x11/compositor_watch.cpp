#include "platform/x11/compositor_watch.h"

#include <X11/extensions/Xfixes.h>

#include <string>

namespace deskdig {

namespace {
Atom SelectionOf(Display* display, int screen) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  return XInternAtom(display, name.c_str(), False);
}
}  // namespace

bool CompositorRunsNow(Display* display, int screen) {
  return XGetSelectionOwner(display, SelectionOf(display, screen)) != None;
}

CompositorWatch::CompositorWatch(Display* display, int screen) {
  selection_ = SelectionOf(display, screen);
  int errorBase = 0;
  if (XFixesQueryExtension(display, &fixesEventBase_, &errorBase)) {
    int major = 0, minor = 0;
    XFixesQueryVersion(display, &major, &minor);  // required before any other XFixes request
    // Selected before the owner is asked, so no change can fall in between.
    XFixesSelectSelectionInput(display, RootWindow(display, screen), selection_,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  } else {
    fixesEventBase_ = -1;
  }
  runs_ = XGetSelectionOwner(display, selection_) != None;
}

bool CompositorWatch::handle(const XEvent& event) {
  if (fixesEventBase_ < 0 || event.type != fixesEventBase_ + XFixesSelectionNotify) return false;
  const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
  if (notify.selection != selection_) return false;
  // A compositor that replaces another takes the selection over: still running.
  runs_ = notify.subtype == XFixesSetSelectionOwnerNotify && notify.owner != None;
  return true;
}

}  // namespace deskdig
