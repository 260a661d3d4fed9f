// The window shell with no window and no toolkit: the program runs on it in
// tests, and it is the shortest complete shell, the one to start from for a
// new port.
//
// Provides (forms/window_shell.h):
//   [x] the main window as a record: the form bound with a FormWindowBinding,
//       its caption, window state and menu items' captions logged as they
//       would show
//   [x] the form's timers, ticked when the loop asks (Tick)
//   [x] every handler (tick, key, menu command, close) in a HandlerGuard whose
//       after-each step flushes the screen
//   [x] the key table: a key held from its press to its release, every key
//       released when the focus goes; presses to OnKeyDown
//   [x] the event loop: Run runs the loop its owner gives; nothing is
//       dispatched after Terminate
//   [x] errors kept in order, handlers' and a failed start's (errors())
//   [x] the desktop repaint at the end: logged
//   [x] sleeping through quiet ticks, when asked (SleepThroughQuietTicks)
// Does not provide: time (a timer ticks only when asked), a screen of its own
// (the one installed with InstallScreenBackend), the wait for a maximized
// window to show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_binding.h"
#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "forms/tick_sleep.h"
#include "forms/window_shell.h"

namespace deskdig {

class HeadlessShell final : public WindowShell {
 public:
  // Run's event loop: what `loop` does with the shell until it returns.
  using Loop = std::function<void(HeadlessShell&)>;

  explicit HeadlessShell(Loop loop = {});
  ~HeadlessShell() override;
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;

  void Initialize() override;
  void AdoptMainForm(TForm& form) override;
  void Run() override;
  void Terminate() override;
  void ShowException(const std::string& message) override;
  void DropMainForm() override;
  void RepaintDesktop() override;

  // The events a loop dispatches, each as one handler.
  void Tick();  // every enabled timer of the form, once: a tick of the grid comes due
  void PressKey(WORD key, TShiftState shift = 0);
  void ReleaseKey(WORD key);
  void LoseFocus();
  void ChooseMenuItem(TMenuItem& item);
  void RequestClose();  // the title bar's close button

  // From now on, as the real shells do (forms/tick_sleep.h): after a tick, the
  // timer's quiet ticks are slept through, each Tick() that comes due meanwhile
  // only counted, unless `screenHasNews` (asked after each tick and at each
  // tick due while asleep) says another program drew. Any handler wakes first.
  void SleepThroughQuietTicks(std::function<bool()> screenHasNews);
  long ticksSlept() const { return ticksSlept_; }  // Tick()s counted, not run

  TForm* form() const { return form_; }
  // In order: the calls of the application object ("Initialize",
  // "AdoptMainForm <caption>", "Run", "Terminate", "DropMainForm",
  // "RepaintDesktop") and what the window would show ("Caption <caption>",
  // "WindowState wsMaximized", "MenuItem <caption>").
  const std::vector<std::string>& log() const { return log_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void Dispatch(const std::function<void()>& handler);
  void FollowMenu(const std::vector<TMenuItem*>& items);
  void WakeAll();

  struct Sleeper {
    TTimer* timer;
    TickSleep sleep;
    int slept = 0;  // of the sleep under way
  };

  Loop loop_;
  HandlerGuard guard_;
  TForm* form_ = nullptr;
  std::unique_ptr<FormWindowBinding> window_;
  bool sleeping_ = false;
  std::function<bool()> screenHasNews_;
  std::vector<Sleeper> sleepers_;
  long ticksSlept_ = 0;
  bool terminated_ = false;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
};

}  // namespace deskdig
