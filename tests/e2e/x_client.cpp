/*
 * XClient holds one Xlib connection, checked for XTEST and given an error handler that swallows
 * every error, so requests on windows that have gone simply fail. Reading goes through the window
 * tree (Children) and the Property helper, and the string, long and atom-list readers are built on
 * that helper. clientWindows and title feed findWindow. Input is faked through XTEST, and most
 * calls end with XSync so the server has the input before they return. focus and askToClose send
 * client messages made by ClientMessageEvent, and widestSince sees only the sizes that arrive
 * after watchSize selected them.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>

namespace deskdig::testing {
namespace {

// Windows that vanish while the test looks at them are no error.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A window's property as the server hands it over, freed when it goes; no
// data where the window has no such property (or is gone).
class Property {
 public:
  // length counts 32-bit units, as XGetWindowProperty takes it: 0 asks for no data and still
  // reports the type, which is enough to tell whether the property exists; 1024 allows up to 4096
  // bytes.
  Property(Display* display, Window window, Atom name, long length) {
    if (XGetWindowProperty(display, window, name, 0, length, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) != Success) {
      // On failure the outputs may be left unset, so they are reset: callers then see no property
      // and the destructor frees nothing.
      type = None;
      data = nullptr;
    }
  }
  ~Property() {
    if (data != nullptr) XFree(data);
  }
  // A copy would free the same data twice.
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
};

// The window's children, bottom to top; none when it is gone. `parent`, when
// given, is set to its parent.
std::vector<Window> Children(Display* display, Window window, Window* parent = nullptr) {
  Window rootReturn = None, parentReturn = None;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<Window> children;
  // XQueryTree returns 0 when the window is gone (its error is swallowed), so the result is empty
  // and `parent` is left untouched.
  if (XQueryTree(display, window, &rootReturn, &parentReturn, &list, &count) == 0) return children;
  if (list != nullptr) {
    children.assign(list, list + count);
    XFree(list);
  }
  if (parent != nullptr) *parent = parentReturn;
  return children;
}

// A 32-bit client message about `window` of type `type`, data {first, CurrentTime}.
XEvent ClientMessageEvent(Display* display, Window window, const char* type, long first) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, type, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = first;
  // The second item is the timestamp both uses here expect: after the source for
  // _NET_ACTIVE_WINDOW, after the WM_DELETE_WINDOW atom for WM_PROTOCOLS.
  message.xclient.data.l[1] = CurrentTime;
  return message;
}

}  // namespace

// Throws when the server lacks XTEST, since press, tap and click fake their input through it; the
// error handler is set for the whole process, not just this connection.
XClient::XClient(const std::string& display) : connection_(display, "the test"), display_(connection_.get()) {
  root_ = DefaultRootWindow(display_);
  int event, error, major, minor;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
  XSetErrorHandler(&IgnoreErrors);
}

ScreenArea XClient::read(const Box& box) { return {box, ReadPixels(display_, root_, box)}; }

// Looks three levels down: each child of the root is kept, and below it a child or grandchild is
// kept only when it carries WM_STATE, so under a reparenting window manager the frames are listed
// along with the clients inside them.
std::vector<Window> XClient::clientWindows() {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  std::vector<Window> found;
  // Unmanaged top-levels are children of the root; managed ones sit inside a
  // frame and carry WM_STATE.
  auto hasWmState = [&](Window w) { return Property(display_, w, wmState, 0).type != None; };
  for (Window top : Children(display_, root_)) {
    found.push_back(top);
    for (Window inner : Children(display_, top)) {
      if (hasWmState(inner)) found.push_back(inner);
      for (Window deeper : Children(display_, inner)) {
        if (hasWmState(deeper)) found.push_back(deeper);
      }
    }
  }
  return found;
}

// Only 8-bit data counts, and items is then the byte count; text past 4096 bytes is cut off, and a
// missing property, a gone window or 32-bit data give "".
std::string XClient::stringProperty(Window window, const char* name) {
  const Property property(display_, window, XInternAtom(display_, name, False), 1024);
  if (property.data == nullptr || property.format != 8) return {};
  return std::string(reinterpret_cast<const char*>(property.data), property.items);
}

// An empty _NET_WM_NAME falls back to WM_NAME, just as a missing one does.
std::string XClient::title(Window window) {
  std::string text = stringProperty(window, "_NET_WM_NAME");
  return text.empty() ? stringProperty(window, "WM_NAME") : text;
}

bool XClient::viewable(Window window) {
  XWindowAttributes attributes;
  // IsViewable needs the window and every ancestor mapped, so a managed window whose frame is
  // unmapped, as when minimized, reads as not viewable; a failed query gives false.
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<Window> XClient::overrideRedirectWindows() {
  std::vector<Window> found;
  for (Window window : Children(display_, root_)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable &&
        attributes.override_redirect) {
      found.push_back(window);
    }
  }
  return found;
}

Box XClient::geometry(Window window) {
  // Zero-initialised, so a window that has gone reports a 0 x 0 box.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  // The window's own (0, 0), inside its border, in root coordinates; under a window manager this
  // lies inside the frame, which is why the window test subtracts _NET_FRAME_EXTENTS.
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<long> XClient::longProperty(Window window, const char* name) {
  // Up to 1 << 20 items, enough for _NET_WM_ICON with several sizes (a 32x32 icon alone is 2 +
  // 1024 items).
  const Property property(display_, window, XInternAtom(display_, name, False), 1 << 20);
  if (property.data == nullptr || property.format != 32) return {};
  // Xlib hands 32-bit items over as longs.
  const long* longs = reinterpret_cast<const long*>(property.data);
  return std::vector<long>(longs, longs + property.items);
}

std::vector<std::string> XClient::atomListProperty(Window window, const char* name) {
  std::vector<std::string> names;
  for (long atom : longProperty(window, name)) {
    // An id the server does not know gives null and is left out, so the list can be shorter than
    // the property.
    char* text = XGetAtomName(display_, static_cast<Atom>(atom));
    if (text != nullptr) {
      names.emplace_back(text);
      XFree(text);
    }
  }
  return names;
}

bool XClient::hasFocus(Window window) {
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display_, &focused, &revert);
  // The focus may sit on the window or on one of its children.
  while (focused != None && focused != PointerRoot && focused != root_) {
    if (focused == window) return true;
    Window parent = None;
    // Called only for the parent; when the query fails parent stays None and the walk ends with
    // false, and focus on the root itself never counts.
    Children(display_, focused, &parent);
    focused = parent;
  }
  return false;
}

void XClient::focus(Window window) {
  // RevertToParent: if the window goes away, the focus passes to its parent.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  // A window manager is asked too, as a pager would ask it: some programs
  // (Windows ones under Wine) take the focus only from the window manager.
  if (!longProperty(root_, "_NET_SUPPORTING_WM_CHECK").empty() && !longProperty(window, "WM_STATE").empty()) {
    // From a pager (source 2), which the window manager obeys.
    XEvent request = ClientMessageEvent(display_, window, "_NET_ACTIVE_WINDOW", 2);
    // Sent to the root with the substructure masks, which is how a window manager receives EWMH
    // requests.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  }
  XSync(display_, False);
}

Window XClient::mapOtherWindow(const Box& where) {
  const int screen = DefaultScreen(display_);
  const Window window =
      XCreateSimpleWindow(display_, root_, where.x, where.y, static_cast<unsigned>(where.w),
                          static_cast<unsigned>(where.h), 0, BlackPixel(display_, screen), BlackPixel(display_, screen));
  XStoreName(display_, window, "other");
  XMapWindow(display_, window);
  XSync(display_, False);
  return window;
}

void XClient::press(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
  XSync(display_, False);
}

void XClient::release(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
  XSync(display_, False);
}

void XClient::tap(unsigned long keysym, const std::vector<unsigned long>& modifiers) {
  for (unsigned long modifier : modifiers) press(modifier);
  press(keysym);
  release(keysym);
  // Modifiers go down in the order given and come up in reverse: {Shift, Control} gives Shift,
  // Control, key down, key up, Control, Shift.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) release(*it);
}

void XClient::tapRepeatedly(unsigned long keysym, int times) {
  // Looked up once, with no XSync between presses, so the events can reach the game in one burst.
  const KeyCode key = XKeysymToKeycode(display_, keysym);
  for (int tap = 0; tap < times; ++tap) {
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
  }
  XSync(display_, False);
}

void XClient::click(int x, int y) {
  // Root coordinates, so (x, y) is a screen position; button 1 is pressed and released there.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void XClient::watchSize(Window window) {
  // Replaces this connection's event mask on the window with StructureNotify alone;
  // ConfigureNotify events queue only from here on.
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

int XClient::widestSince(Window window) {
  // The sync pulls every event the server has already sent into the queue before it is drained.
  XSync(display_, False);
  int widest = 0;
  XEvent event;
  // Removes matching events without blocking, so each call reports only the sizes since the
  // previous call, or 0 if there were none.
  while (XCheckTypedWindowEvent(display_, window, ConfigureNotify, &event)) {
    widest = std::max(widest, event.xconfigure.width);
  }
  return widest;
}

void XClient::killClientOf(Window window) {
  // Closes the connection that created the window, so every window of that client goes with it.
  XKillClient(display_, window);
  XSync(display_, False);
}

void XClient::askToClose(Window window) {
  XEvent message = ClientMessageEvent(display_, window, "WM_PROTOCOLS",
                                      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)));
  // With no event mask the event goes to the client that created the window, the same way a window
  // manager delivers WM_PROTOCOLS.
  XSendEvent(display_, window, False, NoEventMask, &message);
  XSync(display_, False);
}

}  // namespace deskdig::testing
