// A headless sway for a test: one output of the size, turn and scale the test
// chooses, showing a wallpaper the test painted, run as an unprivileged user
// (sway refuses root), stopped with everything it started when the object goes.
//
//   HeadlessSway sway({.width = 320, .height = 200, .wallpaper = picture});
//   WaylandScreen screen({.displayName = sway.socket().c_str()});
//   Picture shown = sway.readScreen();   // grim, run as the session's user
//
// Its own XDG_RUNTIME_DIR (0700, the user's), no XWayland, no borders. The test
// process itself connects through the socket's absolute path. Throws
// std::runtime_error (with sway's log) when the session does not come up.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "pixels.h"

namespace deskdig::testing {

// Whether sway's `transform` turns the output a quarter: the screen's width and
// height are then the mode's the other way round.
bool TurnsAQuarter(const std::string& transform);

// An output besides the first, HEADLESS-2 and on, placed right of the ones
// before it.
struct SwayOutput {
  int width = 320, height = 200;  // the mode
  int scale = 1;
  Picture wallpaper;  // width x height, shown pixel for pixel
};

struct SwayOptions {
  int width = 320, height = 200;     // the output's mode
  std::string transform = "normal";  // as sway names them: normal, 90, 180, 270, flipped-90, ...
  int scale = 1;
  // The screen as the user sees it, in pixels: `width` x `height`, or the other
  // way round for a quarter turn. Shown with `fill`, which at this size is
  // pixel for pixel.
  Picture wallpaper;
  // Added to sway's configuration, e.g. `for_window [app_id="..."] floating enable`.
  std::vector<std::string> configLines{};
  std::vector<SwayOutput> moreOutputs{};
};

class HeadlessSway {
 public:
  // "" when sway, swaybg and grim (and setpriv, for a test run as root) are
  // there, else what is missing.
  static std::string Missing();

  explicit HeadlessSway(const SwayOptions& options);
  ~HeadlessSway();
  HeadlessSway(const HeadlessSway&) = delete;
  HeadlessSway& operator=(const HeadlessSway&) = delete;

  // The Wayland socket's absolute path: a WAYLAND_DISPLAY for any user.
  const std::string& socket() const { return socket_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Runs `argv` as the session's user, in the session (WAYLAND_DISPLAY,
  // XDG_RUNTIME_DIR, SWAYSOCK), and waits for it; its wait status, -1 if it
  // ran past 10 s. Its output goes to `outputFile` when given, else to the log.
  int run(const std::vector<std::string>& argv, const std::string& outputFile = "");
  // Starts `argv` the same way without waiting for it; its output (standard
  // and error) goes to `outputFile`. Throws std::runtime_error.
  ChildProcess start(const std::vector<std::string>& argv, const std::string& outputFile);
  // What `argv`, run as above, wrote on its output; "" when it did not end with 0.
  std::string outputOf(const std::vector<std::string>& argv);
  // What the output (by default the first, HEADLESS-1) shows now, read by
  // grim. Throws std::runtime_error.
  Picture readScreen(const std::string& output = "");
  // The same whatever its size now (an output changed by the test), or, for
  // "", the whole desktop, every output in its place: its width into `width`.
  Picture readAnyScreen(const std::string& output, int& width);
  // Waits (up to 5 s) until readScreen(output) equals `expected`; the last read.
  Picture waitForScreen(const Picture& expected, const std::string& output = "");
  // A directory the session's user may write into, gone with the session.
  const std::string& directory() const { return session_.path(); }
  // A copy of `file` the session's user may read and run (the build tree may be
  // closed to it); the copy goes with the session.
  std::string shareWithUser(const std::string& file);

  // Ends sway at once, as a crash would (the wallpaper's client goes too).
  void kill();
  std::string log() const;

 private:
  std::vector<std::string> asUser(const std::vector<std::string>& environment) const;
  std::vector<std::string> inSession(const std::vector<std::string>& argv) const;
  void giveToUser(const std::string& path, unsigned mode) const;

  TemporaryDirectory session_;  // config, wallpaper, reads, the runtime directory
  std::string runtimeDir_;
  std::string socket_;
  std::string ipcSocket_;
  int screenWidth_ = 0, screenHeight_ = 0;
  int reads_ = 0;
  int outputs_ = 0;
  std::vector<int> outputWidths_;  // HEADLESS-1 and on, in pixels
  ChildProcess sway_;
  ChildProcess swaybg_;  // the wallpaper
};

}  // namespace deskdig::testing
