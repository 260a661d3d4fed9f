// What a platform's window shell provides: the toolkit under the application
// object (TApplication, forms/application.h), which is written once against it.
//
// A shell shows the main form in a real window and runs the event loop:
// - Initialize: brings the toolkit up; called once, first.
// - AdoptMainForm: makes the form's window, not yet shown, with the form's
//   place, size, border icons, title and menu bar (shortcuts included), and binds
//   it to the form with a FormWindowBinding; prepares a timer for each enabled
//   TTimer among the form's components. Throws Exception when it cannot.
// - Run: shows the window, starts the timers and dispatches events until
//   Terminate. Every timer tick, menu command, key press (to OnKeyDown) and close
//   request (to TForm::Close) runs inside a HandlerGuard, whose after-each-handler
//   step is the screen back end's flush. A tick that comes late is not made up.
//   Held keys are kept where GetKeyState reads them and count as released when
//   the window loses the focus. Once the loop has ended, a maximized window is
//   given a moment to show maximized; then Run returns.
// - Terminate: ends Run's loop once the current handler has returned.
// - ShowException: tells the user about an error (a message box, and one line
//   on the error output where the platform has one).
// - DropMainForm: the window goes; called before the form is destroyed.
// - RepaintDesktop: has every window on the screen repaint itself, so nothing
//   the game drew stays; called once at the end, after the window has gone.
#pragma once

#include <string>

class TForm;

// Beyond the form: a shell also shows the main form's caption, the status
// line, at the right end of the menu bar, where a title bar's buttons cannot
// crowd it out, and makes room there for the longest one a game is expected to
// reach, so the fixed-size window does not have to grow as the score does.
inline constexpr char kLongestStatusLine[] = "SC=99999 R=5";

class WindowShell {
 public:
  virtual ~WindowShell() = default;

  virtual void Initialize() = 0;
  virtual void AdoptMainForm(TForm& form) = 0;
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  virtual void ShowException(const std::string& message) = 0;
  virtual void DropMainForm() = 0;
  virtual void RepaintDesktop() = 0;
};
