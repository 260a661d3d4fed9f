#include "platform/qt/qt_shell.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "forms/tick_sleep.h"
#include "platform/qt/error_report.h"
#include "platform/qt/keyboard_filter.h"
#include "platform/qt/lost_connection_warning.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_start.h"
#include "platform/qt/signal_close.h"

namespace deskdig::qt {
namespace {
// How long a maximize on the way out may take to show. The wait ends as soon
// as it shows (a few milliseconds under openbox); the deadline is for a window
// manager that never maximizes, and for one slowed by a busy machine, which
// took more than half a second with every core kept busy.
constexpr int kLastStateDeadlineMs = 2000;

int MillisecondsUntil(std::chrono::steady_clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}
}  // namespace

struct QtShell::Impl {
  Impl(const char* path, ScreenServices services)
      : programPath(path != nullptr ? path : "deskdig"),
        screen(std::move(services)),
        lostConnection(screen.reportLostConnection, screen.reportWindowCannotConnect),
        guard([](const std::exception& error) { ReportError(error.what()); }, screen.flush, [this] { WakeAll(); }) {}

  using Clock = std::chrono::steady_clock;

  // A frame timer of the form and the Qt timer that drives it.
  struct Ticker {
    TTimer* timer;
    std::unique_ptr<QTimer> qt;
    TickSleep sleep;
    Clock::time_point lastTick{};  // the grid goes on from here
  };

  void Tick(Ticker& ticker);
  void WakeAll();
  void FollowScreenNews();

  std::string programPath;
  ScreenServices screen;
  LostConnectionWarning lostConnection;
  HandlerGuard guard;
  std::unique_ptr<QApplication> qt;

  TForm* form = nullptr;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<KeyboardFilter> keys;
  std::vector<Ticker> timers;
  std::unique_ptr<QSocketNotifier> screenNews;  // enabled while a timer sleeps

  bool running = false;
  bool terminated = false;
};

QtShell::QtShell(const char* programPath, ScreenServices screen)
    : impl_(std::make_unique<Impl>(programPath, std::move(screen))) {}

QtShell::~QtShell() {
  DropMainForm();
  impl_->qt.reset();
}

void QtShell::Initialize() {
  if (impl_->qt) return;
  impl_->qt = StartQt(impl_->programPath.c_str(), impl_->screen.qtPlatform);
  if (impl_->screen.takeBackLostConnection) impl_->screen.takeBackLostConnection();
  // A signal that would end the program (SIGTERM, SIGINT, SIGXCPU...) ends
  // every running event loop, a message box's too, as
  // Terminate does once Run runs; the form is not asked (no FormClose).
  CloseOnSignals(*impl_->qt, [this] {
    impl_->terminated = true;
    QCoreApplication::exit(0);
  });
}

void QtShell::AdoptMainForm(TForm& form) {
  Initialize();
  impl_->form = &form;
  impl_->window = std::make_unique<MainWindow>(form, impl_->guard);
  impl_->keys = std::make_unique<KeyboardFilter>(*impl_->window, form, impl_->guard);
  impl_->qt->installEventFilter(impl_->keys.get());

  impl_->timers.reserve(form.Timers().size());
  for (TTimer* timer : form.Timers()) {
    auto ticker = std::make_unique<QTimer>();
    ticker->setTimerType(Qt::PreciseTimer);
    const int interval = static_cast<int>(timer->Interval);
    // A QTimer that falls behind fires once when the loop is free again: a late
    // tick is not made up and ticks never queue.
    QObject::connect(ticker.get(), &QTimer::timeout, [this, index = impl_->timers.size()] {
      impl_->Tick(impl_->timers[index]);
    });
    // The timer was armed with the form: the first tick is due one interval
    // after that, not after the window is shown. It comes once the loop runs.
    if (timer->Enabled) {
      const auto sinceArmed = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - timer->ArmedAt);
      ticker->start(std::clamp(interval - static_cast<int>(sinceArmed.count()), 0, interval));
    }
    impl_->timers.push_back({timer, std::move(ticker), TickSleep(*timer)});
  }
  impl_->FollowScreenNews();
}

void QtShell::Impl::Tick(Ticker& ticker) {
  // A sleeping timer fires at the first tick that may change something: the
  // quiet ones before it were slept through.
  ticker.sleep.Wake(ticker.sleep.quietTicks());
  const int interval = static_cast<int>(ticker.timer->Interval);
  if (ticker.qt->interval() != interval) ticker.qt->setInterval(interval);  // after a shorter wait
  ticker.lastTick = Clock::now();
  TTimer* timer = ticker.timer;
  guard.Run([timer] {
    if (timer->OnTimer) timer->OnTimer(timer);
  });
  const int quiet = ticker.sleep.AfterTick(screen.screenHasNews);
  if (quiet == 0) return;
  const auto wake = ticker.lastTick + (quiet + 1) * std::chrono::milliseconds(interval);
  ticker.qt->start(MillisecondsUntil(wake));
  if (screenNews) screenNews->setEnabled(true);
}

void QtShell::Impl::WakeAll() {
  // Something that may change the outcome is about to run: the ticks that came
  // due while asleep count first, and the grid goes on with the next one.
  const auto now = Clock::now();
  for (Ticker& ticker : timers) {
    if (!ticker.sleep.asleep()) continue;
    const auto interval = std::chrono::milliseconds(ticker.timer->Interval);
    const auto passed = static_cast<int>((now - ticker.lastTick) / interval);
    ticker.sleep.Wake(passed);
    ticker.qt->start(MillisecondsUntil(ticker.lastTick + (passed + 1) * interval));
  }
  if (screenNews) screenNews->setEnabled(false);
}

void QtShell::Impl::FollowScreenNews() {
  if (screen.newsFd < 0 || !screen.screenHasNews) return;
  // Read only while a timer sleeps: awake, the next flush reads the screen's
  // events anyway, and a descriptor left readable would keep waking the loop.
  screenNews = std::make_unique<QSocketNotifier>(screen.newsFd, QSocketNotifier::Read);
  screenNews->setEnabled(false);
  QObject::connect(screenNews.get(), &QSocketNotifier::activated, [this] {
    if (screen.screenHasNews()) WakeAll();
  });
}

void QtShell::Run() {
  if (!impl_->window || impl_->terminated) return;
  impl_->window->show();
  impl_->window->raise();
  impl_->window->activateWindow();
  impl_->running = true;
  QApplication::exec();
  impl_->running = false;
  for (auto& ticker : impl_->timers) ticker.qt->stop();
  LetTheLastStateShow();
}

void QtShell::LetTheLastStateShow() {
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

void QtShell::Terminate() {
  impl_->terminated = true;
  if (impl_->window) impl_->window->AllowClose();
  // Leaves every running event loop, a message box's included.
  if (impl_->running) QCoreApplication::exit(0);
}

void QtShell::ShowException(const std::string& message) { ReportError(message); }

void QtShell::DropMainForm() {
  // The window and the filter refer to the form: they go before it does.
  impl_->screenNews.reset();
  impl_->timers.clear();
  if (impl_->keys && impl_->qt) impl_->qt->removeEventFilter(impl_->keys.get());
  impl_->keys.reset();
  impl_->window.reset();
  impl_->form = nullptr;
}

void QtShell::RepaintDesktop() {
  // Qt goes first: closing its connection takes its window off the server.
  impl_->qt.reset();
  if (impl_->screen.repaintDesktop) impl_->screen.repaintDesktop();
}

}  // namespace deskdig::qt
