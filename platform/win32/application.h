// The application object on Win32: creates the main form and its window, runs
// the message loop, and shows errors in message boxes titled with the
// program's name.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "forms/forms.h"

class TForm1;

namespace deskdig::win32 {
class MainWindow;
}

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The title of error boxes: the program file's name without its extension.
  void Initialize();
  // Builds the form (which starts the game), stores it in `form` and makes it
  // the main form with a window of its own, not yet shown. Throws what the form
  // or the window throws.
  void CreateForm(TForm1*& form);
  // Shows the main window and dispatches messages until Terminate; then the
  // window goes away and Run returns.
  void Run();
  // An error box with the exception's message; returns when the user closes it.
  void ShowException(const std::exception& error);
  bool ShowingException() const { return showingException_ > 0; }
  // Ends the message loop once the current message is handled.
  void Terminate();

  std::wstring Title;

 private:
  std::unique_ptr<TForm1> mainForm_;
  std::unique_ptr<deskdig::win32::MainWindow> window_;
  int showingException_ = 0;
  bool terminated_ = false;
};

extern TApplication* Application;
