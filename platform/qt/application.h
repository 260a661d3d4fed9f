// The application object on Qt: brings Qt up, creates the main form and its
// window, and runs the event loop until the main form closes.
//
// Qt needs a usable X display; the entry checks for one (by opening the screen
// back end) before it creates this object's Qt side in Initialize.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "forms/forms.h"

class TApplication : public TComponent {
 public:
  // afterEachHandler runs once after every tick, menu command and key handler;
  // the entry passes the screen back end's flush.
  TApplication(const char* programPath, std::function<void()> afterEachHandler);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts Qt. Called first.
  void Initialize();

  // Creates the form, running its constructor, and keeps it in `reference`
  // until the application object goes. The program has one form, the main
  // form; its frame timer is the one its resource calls Timer1.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>(this);
    reference = form.get();
    std::vector<TTimer*> timers{form->Timer1};
    AdoptMainForm(std::move(form), [&reference] { reference = nullptr; }, std::move(timers));
  }

  // Shows the main form and dispatches events until Terminate; the timers run
  // from the moment the window is shown.
  void Run();
  // Ends Run's event loop, also from inside a message box's.
  void Terminate();

  // Shows an error: one line on stderr, and an error box titled with the
  // program's name.
  void ShowException(const std::exception& error);

 private:
  void AdoptMainForm(std::unique_ptr<TForm> form, std::function<void()> forget, std::vector<TTimer*> timers);
  void CloseMainForm();
  void LetTheLastStateShow();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

extern TApplication* Application;
