#include "platform/qt/application.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/error_report.h"
#include "platform/qt/handler_guard.h"
#include "platform/qt/keyboard_filter.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_start.h"
#include "platform/qt/signal_close.h"

TApplication* Application = nullptr;

namespace {
constexpr int kLastStateDeadlineMs = 500;
}  // namespace

struct TApplication::Impl {
  Impl(const char* path, std::function<void()> afterEachHandler)
      : programPath(path != nullptr ? path : "deskdig"), guard(std::move(afterEachHandler)) {}

  // A frame timer of the form and the Qt timer that drives it.
  struct Ticker {
    TTimer* timer;
    std::unique_ptr<QTimer> qt;
  };

  std::string programPath;
  deskdig::qt::HandlerGuard guard;
  std::unique_ptr<QApplication> qt;

  std::unique_ptr<TForm> form;
  std::function<void()> forgetForm;
  std::unique_ptr<deskdig::qt::MainWindow> window;
  std::unique_ptr<deskdig::qt::KeyboardFilter> keys;
  std::vector<Ticker> timers;

  bool running = false;
  bool terminated = false;
};

TApplication::TApplication(const char* programPath, std::function<void()> afterEachHandler)
    : impl_(std::make_unique<Impl>(programPath, std::move(afterEachHandler))) {
  Application = this;
}

TApplication::~TApplication() {
  // The window and the filter refer to the form, the form's bitmaps to the
  // screen back end, which outlives this object: take them down in that order.
  impl_->timers.clear();
  if (impl_->keys && impl_->qt) impl_->qt->removeEventFilter(impl_->keys.get());
  impl_->keys.reset();
  impl_->window.reset();
  if (impl_->forgetForm) impl_->forgetForm();
  impl_->form.reset();
  impl_->qt.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  if (impl_->qt) return;
  impl_->qt = deskdig::qt::StartQt(impl_->programPath.c_str());
  // SIGTERM and SIGINT end every running event loop, a message box's too, as
  // Terminate does once Run runs; the form is not asked (no FormClose).
  deskdig::qt::CloseOnSignals(*impl_->qt, [this] {
    impl_->terminated = true;
    QCoreApplication::exit(0);
  });
}

void TApplication::AdoptMainForm(std::unique_ptr<TForm> form, std::function<void()> forget,
                                 std::vector<TTimer*> timers) {
  if (impl_->form) throw Exception("deskdig has one form; a second one cannot be created");
  Initialize();
  impl_->form = std::move(form);
  impl_->forgetForm = std::move(forget);
  TForm& main = *impl_->form;

  impl_->window = std::make_unique<deskdig::qt::MainWindow>(main, impl_->guard);
  main.closeRequested = [this] { CloseMainForm(); };

  impl_->keys = std::make_unique<deskdig::qt::KeyboardFilter>(*impl_->window, main, impl_->guard);
  impl_->qt->installEventFilter(impl_->keys.get());

  for (TTimer* timer : timers) {
    if (timer == nullptr) continue;
    auto ticker = std::make_unique<QTimer>();
    ticker->setTimerType(Qt::PreciseTimer);
    ticker->setInterval(static_cast<int>(timer->Interval));
    // A QTimer that falls behind fires once when the loop is free again: a late
    // tick is not made up and ticks never queue.
    QObject::connect(ticker.get(), &QTimer::timeout, [this, timer] {
      impl_->guard.Run([timer] {
        if (timer->OnTimer) timer->OnTimer(timer);
      });
    });
    impl_->timers.push_back({timer, std::move(ticker)});
  }
}

void TApplication::CloseMainForm() {
  TCloseAction action = TCloseAction::caFree;
  if (impl_->form->OnClose) impl_->form->OnClose(impl_->form.get(), action);
  if (action == TCloseAction::caNone) return;
  impl_->window->AllowClose();
  Terminate();
}

void TApplication::Run() {
  if (!impl_->window || impl_->terminated) return;
  impl_->window->show();
  impl_->window->raise();
  impl_->window->activateWindow();
  for (auto& ticker : impl_->timers) {
    if (ticker.timer->Enabled) ticker.qt->start();
  }
  impl_->running = true;
  QApplication::exec();
  impl_->running = false;
  for (auto& ticker : impl_->timers) ticker.qt->stop();
  LetTheLastStateShow();
}

void TApplication::LetTheLastStateShow() {
  // The form maximized its window on the way out: give the window manager a
  // moment to carry that out, so that it is seen before the window goes.
  // Only window events are handled now: no tick, key or menu command runs.
  if (impl_->form->WindowState() != TWindowState::wsMaximized) return;
  const QDeadlineTimer deadline(kLastStateDeadlineMs);
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (impl_->window->ShowsMaximized() || deadline.hasExpired()) loop.quit();
  });
  check.start(10);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TApplication::Terminate() {
  impl_->terminated = true;
  // Leaves every running event loop, a message box's included.
  if (impl_->running) QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& error) { deskdig::qt::ReportError(error.what()); }
