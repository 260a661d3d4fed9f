// The test's own hands and eyes on the X server: it finds the game's windows,
// reads titles, properties and screen pixels, and types and clicks through
// XTEST like a user at the keyboard.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop_painter.h"
#include "x_connection.h"

namespace deskdig::testing {

// Screen pixels of a rectangle, as 0x00bbggrr.
struct ScreenArea {
  Box box;
  std::vector<Pixel> pixels;
  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y - box.y) * box.w + (x - box.x)]; }
};

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

class XClient {
 public:
  explicit XClient(const std::string& display);

  Display* display() const { return display_; }
  Window root() const { return root_; }

  // Reads a rectangle of what the screen shows, in one request.
  ScreenArea read(const Box& box);

  // The top-level client windows (those a window manager would manage, and
  // unmanaged ones too), found through the whole tree.
  std::vector<Window> clientWindows();
  // The first viewable client window whose title satisfies `matches`.
  template <typename Matches>
  std::optional<Window> findWindow(Matches matches);
  // _NET_WM_NAME, or WM_NAME; "" when there is neither (or the window is gone).
  std::string title(Window window);
  bool viewable(Window window);
  // Viewable override-redirect windows on the root, e.g. open menus.
  std::vector<Window> overrideRedirectWindows();

  // Where the window's inside lies on the screen, and how big it is.
  Box geometry(Window window);
  // A property as 32-bit items (CARDINAL, ATOM, WM_SIZE_HINTS...).
  std::vector<long> longProperty(Window window, const char* name);
  std::vector<std::string> atomListProperty(Window window, const char* name);
  std::string stringProperty(Window window, const char* name);

  // Whether the keyboard focus is on `window` or inside it.
  bool hasFocus(Window window);
  void focus(Window window);
  // Another application's window, as a window manager would manage it, that
  // can take the keyboard focus away from the game.
  Window mapOtherWindow(const Box& where);

  // Keys by keysym (XK_Right...), through XTEST.
  void press(unsigned long keysym);
  void release(unsigned long keysym);
  // Press and release, with the modifiers (keysyms) held around it.
  void tap(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});
  // `times` presses and releases sent in one go, with one round trip at the end.
  void tapRepeatedly(unsigned long keysym, int times);
  void click(int x, int y);

  // Sizes the window takes from now on are kept (ConfigureNotify events);
  // widestSince reports the widest one seen, even after the window is gone.
  void watchSize(Window window);
  int widestSince(Window window);

  // What the window manager's Close does: the WM_DELETE_WINDOW message.
  void askToClose(Window window);
  // What xkill does: the server closes the connection that made the window.
  void killClientOf(Window window);

 private:
  XConnection connection_;
  Display* display_;
  Window root_;
};

template <typename Matches>
std::optional<Window> XClient::findWindow(Matches matches) {
  for (Window window : clientWindows()) {
    if (viewable(window) && matches(title(window))) return window;
  }
  return std::nullopt;
}

}  // namespace deskdig::testing
