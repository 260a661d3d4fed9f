// The application object: creates the main form, runs the event loop until the
// main form closes, and shows errors. The toolkit underneath is the platform's
// window shell (forms/window_shell.h).
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "forms/forms.h"
#include "forms/window_shell.h"

class TApplication : public TComponent {
 public:
  explicit TApplication(WindowShell& shell);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Brings the toolkit up. Called first.
  void Initialize();

  // Creates a form, running its constructor, and keeps it in `reference` for as
  // long as the application object lives. The first form created is the main
  // form: it gets a window, and closing it ends the application.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>(this);
    reference = form.get();
    AdoptForm(std::move(form), [&reference] { reference = nullptr; });
  }

  // Shows the main form and dispatches events until Terminate.
  void Run();
  // Ends Run's event loop once the current handler has returned.
  void Terminate();
  void ShowException(const std::exception& error);

 private:
  void AdoptForm(std::unique_ptr<TForm> form, std::function<void()> forget);

  WindowShell& shell_;
  std::unique_ptr<TForm> mainForm_;
  std::function<void()> forgetMainForm_;
};

// The one application object, while it lives.
extern TApplication* Application;
