// The window shell on Qt 6 Widgets (Linux).
//
// Provides (forms/window_shell.h):
//   [x] the main window: title, menu bar with shortcuts, fixed size, icon
//       (main_window.h); maximized on request, also without a window manager
//   [x] a Qt::PreciseTimer per enabled form timer, due one interval after the
//       form armed it (its first tick comes once the loop runs)
//   [x] the key table GetKeyState reads, from an application-wide key filter;
//       auto-repeat ignored, every key released when the focus leaves
//       (keyboard_filter.h); Esc and other keys to OnKeyDown, Alt+F4 closes
//   [x] every handler in a HandlerGuard; the screen's flush after each
//   [x] errors on stderr and in a message box (error_report.h)
//   [x] the signals that would end the program (SIGTERM, SIGINT, SIGXCPU, the
//       real-time ones...; not the faults) end the loop like a close
//       (signal_close.h)
//   [x] Qt's report of its own lost connection (X11 or Wayland) replaced by
//       the screen's
//   [x] the desktop repaint at the end, through the screen back end
// Does not provide: a screen of its own (the screen is the back end the entry
// installed: X11 or Wayland), a key table on Windows (there GetKeyState is the
// system's).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/window_shell.h"

namespace deskdig::qt {

// What the shell needs from the screen back end that it runs with.
struct ScreenServices {
  const char* qtPlatform = "xcb";        // Qt's platform plugin, on the screen's display
  std::function<void()> flush;           // sends what a handler drew
  std::function<void()> repaintDesktop;  // once, at the end
  // Qt replaces the process's lost-connection handling with its own when it
  // starts: `takeBackLostConnection` puts the screen's back, and
  // `reportLostConnection` (which ends the program) runs where Qt would report
  // its own connection lost.
  std::function<void()> takeBackLostConnection;
  std::function<void()> reportLostConnection;
  // Runs (and ends the program) where Qt cannot connect to the display at all.
  std::function<void()> reportWindowCannotConnect;
  // While the game sleeps through ticks that change nothing
  // (forms/tick_sleep.h): a descriptor that turns readable when the screen has
  // something to say (-1: none), and whether what it said calls for the next
  // tick after all (another program drew over the game). Never waits.
  int newsFd = -1;
  std::function<bool()> screenHasNews;
};

class QtShell final : public WindowShell {
 public:
  // `programPath` names the program in error boxes. Qt needs a usable X display:
  // the entry opens the screen back end (which says clearly when there is none)
  // before Initialize starts Qt.
  QtShell(const char* programPath, ScreenServices screen);
  ~QtShell() override;
  QtShell(const QtShell&) = delete;
  QtShell& operator=(const QtShell&) = delete;

  void Initialize() override;
  void AdoptMainForm(TForm& form) override;
  void Run() override;
  void Terminate() override;
  void ShowException(const std::string& message) override;
  void DropMainForm() override;
  void RepaintDesktop() override;

 private:
  void LetTheLastStateShow();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace deskdig::qt
