// A headless KWin (KDE Plasma's compositor) for a test: one virtual output
// showing a wallpaper the test painted, a private session bus, and on it the
// desktop portal with its KDE back end, through which the program reads the
// screen. Run as an unprivileged user, from a copy of kwin_wayland: the
// installed one carries a file capability that a container may not grant.
//
//   HeadlessKwin kwin({.width = 400, .height = 260, .wallpaper = picture,
//                      .screenReader = "kwin_screen_read"});
//   kwin.start({"deskdig"}, "out.txt");
//   Picture shown = kwin.readScreen();
//
// KWin lets every client of the session use its fake input (keys) and its
// ScreenShot2 interface without asking. The wallpaper is shown with swaybg on
// KWin's layer-shell. Its own XDG_RUNTIME_DIR and HOME (with the Pictures
// folder the portal saves into); KWin's window rules come from the options.
// Everything goes with the object. Throws KwinCannotRun when kwin_wayland
// ends at its start, std::runtime_error (with the logs) when anything else
// does not come up.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "pixels.h"

namespace deskdig::testing {

// kwin_wayland itself ended before it listened: this machine cannot run it
// (a container without what it needs). The line says why, in KWin's words.
class KwinCannotRun : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KwinOptions {
  int width = 320, height = 200;
  Picture wallpaper;  // width x height, shown pixel for pixel
  // A program that writes the screen, read through ScreenShot2, to the PPM
  // file its one argument names.
  std::string screenReader;
  // KWin's window rules (kwinrulesrc) as lines of that file.
  std::vector<std::string> windowRules{};
  // The desktop portal and its KDE back end on the bus; without them the bus
  // is empty but for KWin.
  bool portal = true;
};

// A window as KWin's scripting sees it.
struct KwinWindow {
  std::string resourceClass;  // the Wayland app_id
  std::string caption;
  Box frame{0, 0, 0, 0};
  bool active = false;
};

class HeadlessKwin {
 public:
  // "" when kwin_wayland, swaybg, dbus-daemon, dbus-send, xdg-desktop-portal
  // and xdg-desktop-portal-kde (and setpriv, for a test run as root) are
  // there, else what is missing.
  static std::string Missing();

  explicit HeadlessKwin(const KwinOptions& options);
  ~HeadlessKwin();
  HeadlessKwin(const HeadlessKwin&) = delete;
  HeadlessKwin& operator=(const HeadlessKwin&) = delete;

  // Runs `argv` as the session's user, in the session (WAYLAND_DISPLAY, the
  // bus, XDG_CURRENT_DESKTOP=KDE), and waits for it; its wait status, -1 if it
  // ran past 10 s. Its output goes to `outputFile` when given, else to the log.
  int run(const std::vector<std::string>& argv, const std::string& outputFile = "");
  // Starts `argv` the same way without waiting for it.
  ChildProcess start(const std::vector<std::string>& argv, const std::string& outputFile);
  // What the output shows now. Throws std::runtime_error.
  Picture readScreen();
  // Waits (up to 5 s) until readScreen() equals `expected`; the last read.
  Picture waitForScreen(const Picture& expected);
  // The windows KWin manages now, layer-shell surfaces among them.
  std::vector<KwinWindow> windows();
  // A copy of `file` the session's user may read and run.
  std::string shareWithUser(const std::string& file);
  const std::string& directory() const { return session_.path(); }
  std::string log() const;

 private:
  std::vector<std::string> asUser(const std::vector<std::string>& environment) const;
  std::vector<std::string> inSession(const std::vector<std::string>& argv) const;
  void giveToUser(const std::string& path, unsigned mode) const;
  void waitForName(const std::string& name, ChildProcess& owner);
  std::string busReply(const std::vector<std::string>& call);

  TemporaryDirectory session_;  // home, runtime directory, bus, logs, reads
  std::string runtimeDir_;
  std::string home_;
  std::string busAddress_;
  std::string socket_;
  std::string screenReader_;
  int width_ = 0, height_ = 0;
  int reads_ = 0;
  int queries_ = 0;
  ChildProcess bus_;
  ChildProcess kwin_;
  std::vector<ChildProcess> services_;  // stopped before KWin, the last first
};

}  // namespace deskdig::testing
