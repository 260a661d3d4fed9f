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

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("the test cannot connect to " + display);
  root_ = DefaultRootWindow(display_);
  int event, error, major, minor;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
  XSetErrorHandler(&IgnoreErrors);
}

XClient::~XClient() { XCloseDisplay(display_); }

ScreenArea XClient::read(const Box& box) {
  XImage* image = XGetImage(display_, root_, box.x, box.y, static_cast<unsigned>(box.w), static_cast<unsigned>(box.h),
                            AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the screen");
  ScreenArea area{box, {}};
  area.pixels.reserve(static_cast<std::size_t>(box.w) * box.h);
  const Visual& visual = *DefaultVisual(display_, DefaultScreen(display_));
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) area.pixels.push_back(ToPixel(XGetPixel(image, x, y), visual));
  }
  XDestroyImage(image);
  return area;
}

std::vector<Window> XClient::clientWindows() {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  std::vector<Window> found;
  // Unmanaged top-levels are children of the root; managed ones sit inside a
  // frame and carry WM_STATE.
  auto hasWmState = [&](Window w) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display_, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                        &after, &data) == Success &&
                     type != None;
    if (data != nullptr) XFree(data);
    return has;
  };
  auto children = [&](Window w) {
    Window rootReturn, parent;
    Window* list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display_, w, &rootReturn, &parent, &list, &count) != 0 && list != nullptr) {
      result.assign(list, list + count);
      XFree(list);
    }
    return result;
  };
  for (Window top : children(root_)) {
    found.push_back(top);
    for (Window inner : children(top)) {
      if (hasWmState(inner)) found.push_back(inner);
      for (Window deeper : children(inner)) {
        if (hasWmState(deeper)) found.push_back(deeper);
      }
    }
  }
  return found;
}

std::string XClient::stringProperty(Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data != nullptr) XFree(data);
  return text;
}

std::string XClient::title(Window window) {
  std::string text = stringProperty(window, "_NET_WM_NAME");
  return text.empty() ? stringProperty(window, "WM_NAME") : text;
}

bool XClient::viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<Window> XClient::overrideRedirectWindows() {
  std::vector<Window> found;
  Window rootReturn, parent;
  Window* list = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, root_, &rootReturn, &parent, &list, &count) == 0 || list == nullptr) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, list[i], &attributes) != 0 && attributes.map_state == IsViewable &&
        attributes.override_redirect) {
      found.push_back(list[i]);
    }
  }
  XFree(list);
  return found;
}

Box XClient::geometry(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<long> XClient::longProperty(Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  if (data != nullptr) XFree(data);
  return values;
}

std::vector<std::string> XClient::atomListProperty(Window window, const char* name) {
  std::vector<std::string> names;
  for (long atom : longProperty(window, name)) {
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
    Window rootReturn, parent = None;
    Window* list = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, focused, &rootReturn, &parent, &list, &count) == 0) return false;
    if (list != nullptr) XFree(list);
    focused = parent;
  }
  return false;
}

void XClient::focus(Window window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  // A window manager is asked too, as a pager would ask it: some programs
  // (Windows ones under Wine) take the focus only from the window manager.
  if (!longProperty(root_, "_NET_SUPPORTING_WM_CHECK").empty() && !longProperty(window, "WM_STATE").empty()) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;  // from a pager, which the window manager obeys
    request.xclient.data.l[1] = CurrentTime;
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
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) release(*it);
}

void XClient::click(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void XClient::watchSize(Window window) {
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

int XClient::widestSince(Window window) {
  XSync(display_, False);
  int widest = 0;
  XEvent event;
  while (XCheckTypedWindowEvent(display_, window, ConfigureNotify, &event)) {
    widest = std::max(widest, event.xconfigure.width);
  }
  return widest;
}

void XClient::askToClose(Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &message);
  XSync(display_, False);
}

}  // namespace deskdig::testing
