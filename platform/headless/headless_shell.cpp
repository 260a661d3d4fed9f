/*
 * Records an application's calls as lines in log_ and runs each event's handler through guard_,
 * which is given ShowException for errors, FlushScreen and WakeAll. AdoptMainForm binds the form
 * and makes one Sleeper per timer; Tick, PressKey, ChooseMenuItem and RequestClose each reach the
 * form through Dispatch, which drops the handler once the form is gone or Terminate was called.
 * DropMainForm, also run by the destructor, removes the binding and the sleepers, which refer to
 * the form and its timers.
 */
#include "platform/headless/headless_shell.h"

#include <utility>

#include "port/key_table.h"
#include "port/screen_backend.h"

namespace deskdig {
namespace {

const char* NameOf(TWindowState state) {
  switch (state) {
    case TWindowState::wsNormal:
      return "wsNormal";
    case TWindowState::wsMinimized:
      return "wsMinimized";
    case TWindowState::wsMaximized:
      return "wsMaximized";
  }
  // Reached only for a value outside the three named states.
  return "?";
}

}  // namespace

HeadlessShell::HeadlessShell(Loop loop)
    : loop_(std::move(loop)),
      guard_([this](const std::exception& error) { ShowException(error.what()); }, [] { FlushScreen(); },
             [this] { WakeAll(); }) {}

HeadlessShell::~HeadlessShell() { DropMainForm(); }

void HeadlessShell::Initialize() { log_.push_back("Initialize"); }

void HeadlessShell::AdoptMainForm(TForm& form) {
  log_.push_back("AdoptMainForm " + form.Caption.str());
  form_ = &form;
  window_ = std::make_unique<FormWindowBinding>(
      form, [this](const std::string& caption) { log_.push_back("Caption " + caption); },
      [this](TWindowState state) { log_.push_back(std::string("WindowState ") + NameOf(state)); });
  if (form.Menu != nullptr) FollowMenu(form.Menu->Items);
  // A second form's adoption must not keep sleepers for the first form's timers.
  sleepers_.clear();
  for (TTimer* timer : form.Timers()) sleepers_.push_back({timer, TickSleep(*timer)});
}

void HeadlessShell::SleepThroughQuietTicks(std::function<bool()> screenHasNews) {
  sleeping_ = true;
  screenHasNews_ = std::move(screenHasNews);
}

void HeadlessShell::WakeAll() {
  for (Sleeper& sleeper : sleepers_) {
    sleeper.sleep.Wake(sleeper.slept);
    sleeper.slept = 0;
  }
}

void HeadlessShell::FollowMenu(const std::vector<TMenuItem*>& items) {
  for (TMenuItem* item : items) {
    window_->FollowItemCaption(*item, [this](const std::string& caption) { log_.push_back("MenuItem " + caption); });
    FollowMenu(item->Items);
  }
}

void HeadlessShell::Run() {
  if (form_ == nullptr || terminated_) return;
  log_.push_back("Run");
  // With no loop given, Run only logs.
  if (loop_) loop_(*this);
}

void HeadlessShell::Terminate() {
  log_.push_back("Terminate");
  terminated_ = true;
}

void HeadlessShell::ShowException(const std::string& message) { errors_.push_back(message); }

void HeadlessShell::DropMainForm() {
  if (form_ == nullptr) return;
  log_.push_back("DropMainForm");
  window_.reset();  // it refers to the form, which goes next
  sleepers_.clear();
  form_ = nullptr;
}

void HeadlessShell::RepaintDesktop() { log_.push_back("RepaintDesktop"); }

void HeadlessShell::Dispatch(const std::function<void()>& handler) {
  // A real loop has stopped by now: the program is on its way out.
  if (form_ == nullptr || terminated_) return;
  guard_.Run(handler);
}

void HeadlessShell::Tick() {
  if (form_ == nullptr) return;
  for (Sleeper& sleeper : sleepers_) {
    TTimer* timer = sleeper.timer;
    // With quietTicks() 3, the three Ticks after the sleep starts only raise `slept` to 3; the
    // fourth finds 3 < 3 false, wakes the sleep with that count and runs the timer.
    if (sleeper.sleep.asleep()) {
      const bool news = screenHasNews_ && screenHasNews_();
      if (!news && sleeper.slept < sleeper.sleep.quietTicks()) {
        ++sleeper.slept;
        ++ticksSlept_;
        continue;
      }
      sleeper.sleep.Wake(sleeper.slept);
      sleeper.slept = 0;
    }
    Dispatch([timer] {
      // Checked again inside the handler: an earlier timer's handler may have disabled this one,
      // and a disabled timer is still dispatched.
      if (timer->Enabled && timer->OnTimer) timer->OnTimer(timer);
    });
    // A handler that disabled the timer, dropped the form or terminated leaves no new sleep
    // started.
    if (sleeping_ && timer->Enabled && form_ != nullptr && !terminated_) sleeper.sleep.AfterTick(screenHasNews_);
  }
}

void HeadlessShell::PressKey(WORD key, TShiftState shift) {
  // Marked held before the dispatch, so the key stays held even when the handler is dropped.
  SetKeyHeld(key, true);
  Dispatch([this, key, shift] {
    WORD pressed = key;  // OnKeyDown may change the key it is handed
    if (form_->OnKeyDown) form_->OnKeyDown(form_, pressed, shift);
  });
}

// No handler runs for a release, only the key table changes.
void HeadlessShell::ReleaseKey(WORD key) { SetKeyHeld(key, false); }

void HeadlessShell::LoseFocus() { ReleaseAllKeys(); }

void HeadlessShell::ChooseMenuItem(TMenuItem& item) {
  Dispatch([&item] { item.Click(); });
}

void HeadlessShell::RequestClose() {
  Dispatch([this] { form_->Close(); });
}

}  // namespace deskdig
