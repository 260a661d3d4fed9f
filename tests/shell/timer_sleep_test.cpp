// The Qt shell sleeps through the ticks the form's timer calls quiet, and wakes
// for the first tick that may change something, for the screen's news, or for
// any handler; the ticks slept through are handed over before anything else
// runs. On an Xvfb of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "platform/qt/qt_shell.h"
#include "scoped_environment.h"
#include "xvfb_server.h"

namespace deskdig::qt {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr unsigned kInterval = 20;
constexpr int kLongSleep = 1000;  // ticks: 20 s, far beyond every wait below

class SleepyForm : public TForm {
 public:
  SleepyForm() {
    Timer = Own<TTimer>();
    Timer->Interval = kInterval;
  }
  TTimer* Timer;
};

// What the shell did, in order: "tick", "skip N", "key".
struct Journal {
  std::vector<std::string> events;
  std::vector<Clock::time_point> ticks;
};

class TimerSleep : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe2(news_, O_NONBLOCK), 0); }
  void TearDown() override {
    close(news_[0]);
    close(news_[1]);
  }

  // The shell on a screen whose news comes through the pipe; each byte read
  // says news (1) or not (0).
  QtShell MakeShell() {
    return QtShell("deskdig", {.flush = [] {}, .repaintDesktop = [] {}, .takeBackLostConnection = [] {},
                               .reportLostConnection = [] {}, .reportWindowCannotConnect = [] {},
                               .newsFd = news_[0], .screenHasNews = [this] {
                                 char said = 0;
                                 return read(news_[0], &said, 1) == 1 && said == 1;
                               }});
  }
  void Say(char news) { ASSERT_EQ(write(news_[1], &news, 1), 1); }

  // Runs the form: the first tick asks for `firstSleep` quiet ticks, later ones
  // for none; `during` runs once the first tick has gone; the loop ends at the
  // second tick, or after 5 s.
  Journal Play(int firstSleep, const std::function<void(QtShell&)>& during) {
    const testing::XvfbServer server;
    const testing::ScopedEnvironmentVariable display("DISPLAY", server.display().c_str());
    QtShell shell = MakeShell();
    shell.Initialize();
    SleepyForm form;
    Journal journal;
    form.Timer->OnTimer = [&](TObject*) {
      journal.events.push_back("tick");
      journal.ticks.push_back(Clock::now());
      if (journal.ticks.size() == 1) {
        QTimer::singleShot(0, [&] { during(shell); });
      } else {
        shell.Terminate();
      }
    };
    form.Timer->QuietTicksAhead = [&] { return journal.ticks.size() == 1 ? firstSleep : 0; };
    form.Timer->OnSkip = [&](int ticks) { journal.events.push_back("skip " + std::to_string(ticks)); };
    form.OnKeyDown = [&](TObject*, WORD&, TShiftState) { journal.events.push_back("key"); };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { shell.Terminate(); });
    deadline.start(5000);
    shell.AdoptMainForm(form);
    shell.Run();
    shell.DropMainForm();
    return journal;
  }

  int news_[2] = {-1, -1};
};

TEST_F(TimerSleep, SleepsThroughTheQuietTicksAndWakesOnTheGrid) {
  const Journal journal = Play(5, [](QtShell&) {});
  ASSERT_EQ(journal.events, (std::vector<std::string>{"tick", "skip 5", "tick"}));
  EXPECT_GE(journal.ticks[1] - journal.ticks[0], milliseconds(6 * kInterval - 2)) << "woke before the sixth tick";
}

TEST_F(TimerSleep, WakesForTheScreensNewsOnlyWhenItIsNews) {
  Clock::time_point newsSaid;
  const Journal journal = Play(kLongSleep, [&](QtShell&) {
    Say(0);  // read and found to be the game's own: sleeps on
    QTimer::singleShot(300, [&] {
      newsSaid = Clock::now();
      Say(1);
    });
  });
  ASSERT_EQ(journal.events.size(), 3u);
  EXPECT_EQ(journal.events[1].rfind("skip ", 0), 0u);
  const int skipped = std::stoi(journal.events[1].substr(5));
  EXPECT_GE(skipped, 300 / static_cast<int>(kInterval) - 1) << "the ticks until the news";
  EXPECT_LT(skipped, kLongSleep);
  EXPECT_GE(journal.ticks[1], newsSaid) << "no tick before the news";
  EXPECT_EQ(journal.events[2], "tick");
}

TEST_F(TimerSleep, AHandlerWakesItAndTheSkippedTicksCountFirst) {
  const Journal journal = Play(kLongSleep, [](QtShell&) {
    QTimer::singleShot(200, [] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        return;
      }
    });
  });
  ASSERT_EQ(journal.events.size(), 4u);
  EXPECT_EQ(journal.events[1].rfind("skip ", 0), 0u) << "the skipped ticks before the key";
  EXPECT_EQ(journal.events[2], "key");
  EXPECT_EQ(journal.events[3], "tick");
}

}  // namespace
}  // namespace deskdig::qt
