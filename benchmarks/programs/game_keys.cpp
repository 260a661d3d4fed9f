/*
 * Drives the game through an X connection of its own. The constructor turns the server's key
 * auto-repeat off. focusGame finds the viewable child of the root whose title starts with "SC=",
 * asks for the focus and waits until the focus lies in that window or inside it. walk presses
 * Right and Left by turns through hold, and hold and releaseAll keep held_ as the one key down,
 * which the destructor lets go. walked_ carries the walk's phase from call to call, so walks of
 * any length join into one back-and-forth.
 */
#include "game_keys.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace deskdig::bench {

namespace {

// 100 frames, 200 pixels: the figure keeps within 100 pixels of the centre, where
// the shelf has room to spare and the floor (frame_floor --walking) walks alike.
constexpr std::chrono::steady_clock::duration kSweep = std::chrono::milliseconds(3200);

// Tries _NET_WM_NAME first, then WM_NAME; the bytes are taken as they stand, nitems long, and ""
// comes back when neither property is set.
std::string Title(Display* display, Window window) {
  for (Atom property : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
    XTextProperty text{};
    if (XGetTextProperty(display, window, &text, property) == 0 || text.value == nullptr) continue;
    std::string title(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
    return title;
  }
  return "";
}

// Without a window manager the game's window is a child of the root.
Window FindGameWindow(Display* display) {
  // Only the root's direct children are searched, since the game's window is one of them.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return None;
  Window found = None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    // rfind at position 0 is a prefix test; the first viewable match in stacking order wins.
    if (Title(display, children[i]).rfind("SC=", 0) == 0) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

// True when the focus is `window` or any window below it, found by climbing parents until None,
// PointerRoot or the root.
bool FocusInside(Display* display, Window window) {
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  while (focused != None && focused != PointerRoot && focused != DefaultRootWindow(display)) {
    if (focused == window) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, focused, &root, &parent, &children, &count) == 0) return false;
    // Only the parent is wanted from the query, so the children list is freed at once.
    if (children != nullptr) XFree(children);
    focused = parent;
  }
  return false;
}

}  // namespace

GameKeys::GameKeys(const std::string& display)
    : display_(XOpenDisplay(display.c_str())), walked_(kSweep / 2) {
  if (display_ == nullptr) throw std::runtime_error("the benchmark's keyboard cannot connect to " + display);
  XKeyboardControl control{};
  control.auto_repeat_mode = AutoRepeatModeOff;
  XChangeKeyboardControl(display_, KBAutoRepeatMode, &control);
  XSync(display_, False);
}

GameKeys::~GameKeys() {
  releaseAll();
  XCloseDisplay(display_);
}

bool GameKeys::focusGame(std::string& problem) {
  const Window window = FindGameWindow(display_);
  if (window == None) {
    problem = "no window titled SC=.. R=.. to send keys to";
    return false;
  }
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
  // Up to 100 polls 20 ms apart, about two seconds, for the focus to arrive.
  for (int i = 0; i < 100; ++i) {
    if (FocusInside(display_, window)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  problem = "the game's window did not take the keyboard focus";
  return false;
}

void GameKeys::hold(unsigned long keysym) {
  // Holding the key already down sends nothing, so walk's hold on each pass does not press it
  // again.
  if (held_ == keysym) return;
  releaseAll();
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
  XSync(display_, False);
  held_ = keysym;
}

void GameKeys::releaseAll() {
  // held_ is 0 when no key is down, so releasing then sends no event.
  if (held_ == 0) return;
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, held_), False, CurrentTime);
  XSync(display_, False);
  held_ = 0;
}

void GameKeys::walk(std::chrono::duration<double> duration) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
  // Whole nanoseconds: a turn must never be missed to rounding.
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    // A cycle is two sweeps, 6400 ms: a phase below 3200 ms walks Right, the rest Left. With
    // walked_ at 4000 ms the phase is 4000, the key is Left, and the next turn is 2400 ms away.
    const Clock::duration phase = walked_ % (2 * kSweep);
    const bool right = phase < kSweep;
    hold(right ? XK_Right : XK_Left);
    const Clock::duration untilTurn = (right ? kSweep : 2 * kSweep) - phase;
    // Sleeps to the turn or to the end, whichever comes first.
    const Clock::duration step = std::min(untilTurn, end - now);
    std::this_thread::sleep_for(step);
    // walked_ grows by the planned step, not by the time actually slept, so turns fall at fixed
    // points of walking time.
    walked_ += step;
  }
}

}  // namespace deskdig::bench
