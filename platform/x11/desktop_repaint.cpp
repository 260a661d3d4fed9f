#include "platform/x11/desktop_repaint.h"

#include <X11/Xlib.h>

#include "platform/x11/quiet_stderr.h"

namespace deskdig {

void RepaintDesktop(void* display) {
  auto* dpy = static_cast<Display*>(display);
  if (dpy == nullptr) return;
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);

  // No background: mapping it shows nothing; unmapping it exposes everything
  // beneath, so the server clears each window to its background and asks its
  // owner to draw the rest. Override-redirect: no window manager frames it.
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.override_redirect = True;
  attributes.backing_store = NotUseful;
  attributes.save_under = False;
  const Window cover = XCreateWindow(
      dpy, root, 0, 0, static_cast<unsigned>(DisplayWidth(dpy, screen)), static_cast<unsigned>(DisplayHeight(dpy, screen)),
      0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWOverrideRedirect | CWBackingStore | CWSaveUnder,
      &attributes);
  XMapRaised(dpy, cover);
  XUnmapWindow(dpy, cover);
  XDestroyWindow(dpy, cover);
  // The root's own visible parts, in case a server keeps what lies under an
  // unmapped window.
  XClearArea(dpy, root, 0, 0, 0, 0, True);
  XSync(dpy, False);
}

bool DisplayCanShowErrorBox(const char* displayName) {
  Display* dpy = nullptr;
  {
    QuietStandardError quiet;
    dpy = XOpenDisplay(displayName);
  }
  if (dpy == nullptr) return false;
  const int screen = DefaultScreen(dpy);
  const bool paintable = DefaultVisual(dpy, screen)->c_class == TrueColor && DefaultDepth(dpy, screen) >= kMinimumDepth;
  XCloseDisplay(dpy);
  return paintable;
}

}  // namespace deskdig
