// The window shell's own pieces that need no display: the key numbers the game
// polls, the shortcuts its menu carries, and the error line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/qt/error_report.h"
#include "forms/forms.h"
#include "platform/qt/key_codes.h"

namespace deskdig::qt {
namespace {

struct KeyCase {
  Qt::Key qt;
  int virtualKey;
};

TEST(QtShellKeys, QtKeysMapToTheVirtualKeyCodesTheGamePolls) {
  const KeyCase cases[] = {
      {Qt::Key_Left, 37}, {Qt::Key_Up, 38},     {Qt::Key_Right, 39}, {Qt::Key_Down, 40},   {Qt::Key_Z, 90},
      {Qt::Key_X, 88},    {Qt::Key_A, 65},      {Qt::Key_0, 48},     {Qt::Key_9, 57},      {Qt::Key_Escape, 27},
      {Qt::Key_F1, 112},  {Qt::Key_F5, 116},    {Qt::Key_F4, 115},   {Qt::Key_F12, 123},   {Qt::Key_Return, 13},
      {Qt::Key_Space, 32}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(VirtualKeyFromQtKey(c.qt), c.virtualKey) << QKeySequence(c.qt).toString().toStdString();
  // Keys without a code of ours: nothing is held for them.
  EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Exclam), 0);
  EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown), 0);
}

TEST(QtShellKeys, ShortcutsBecomeExactlyTheirKeySequence) {
  EXPECT_EQ(KeySequenceFromShortCut(112), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(KeySequenceFromShortCut(116), QKeySequence(Qt::Key_F5));
  // With modifier bits the sequence carries them; without, it carries none, so
  // Shift+F5 does not match F5.
  EXPECT_EQ(KeySequenceFromShortCut(116 | scShift), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_EQ(KeySequenceFromShortCut(112 | scCtrl | scAlt), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F1));
  EXPECT_NE(KeySequenceFromShortCut(116), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_TRUE(KeySequenceFromShortCut(0).isEmpty());
}

// Without a QApplication (no display) an error goes to stderr only, on one line.
TEST(QtShellErrors, AnErrorIsOneLineOnStandardError) {
  ::testing::internal::CaptureStderr();
  ReportError("no timer could be had");
  ReportError("first\nsecond\r\nthird");
  ReportError("DESKDIG_DRAW is '\x1b[2J\x07\xc2\x9b'");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "deskdig: no timer could be had\ndeskdig: first second  third\n"
            "deskdig: DESKDIG_DRAW is '\\x1b[2J\\x07\\xc2\\x9b'\n");
}

}  // namespace
}  // namespace deskdig::qt

// The main window on Qt's offscreen platform: no display needed.
#include <QApplication>
#include <QLayout>
#include <QMenuBar>

#include "forms/handler_guard.h"
#include "platform/qt/main_window.h"

namespace deskdig::qt {
namespace {

// An application on Qt's offscreen platform, which needs no display. Qt keeps
// references to argc and argv for the application's whole life.
int& OffscreenArgc() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  return argc;
}
char** OffscreenArgv() {
  static char name[] = "deskdig";
  static char* argv[] = {name, nullptr};
  return argv;
}

TEST(QtShellMainWindow, TheStatusLineShowsInTitleAndMenuBarAndFitsALongGame) {
  QApplication application(OffscreenArgc(), OffscreenArgv());

  TForm form;
  form.ClientWidth = 128;
  form.ClientHeight = 3;
  form.BorderStyle = TFormBorderStyle::bsSingle;
  TMainMenu menu;
  TMenuItem file("File"), marker("");
  menu.Items = {&file, &marker};
  form.Menu = &menu;
  form.Caption = "SC=0 R=5";
  HandlerGuard guard(nullptr, nullptr);
  {
    MainWindow window(form, guard);
    EXPECT_EQ(window.windowTitle(), "SC=0 R=5");
    EXPECT_EQ(window.StatusCornerText(), "SC=0 R=5");
    const int width = window.width();
    EXPECT_GE(width, 128);

    form.Caption = "SC=99999 R=5";
    EXPECT_EQ(window.windowTitle(), "SC=99999 R=5");
    EXPECT_EQ(window.StatusCornerText(), "SC=99999 R=5");
    EXPECT_LE(window.menuBar()->sizeHint().width(), width) << "a long game's status line needs a wider window";
    // The end marker needs more room on the bar: the window grows to give it.
    marker.Caption = "ende";
    window.layout()->activate();
    EXPECT_GT(window.width(), width);
    EXPECT_LE(window.menuBar()->sizeHint().width(), window.width()) << "with the end marker shown too";
  }
  form.Caption = "SC=1 R=5";  // the window has gone: nothing follows the form any more
}

}  // namespace
}  // namespace deskdig::qt

// The error box on Qt's offscreen platform: what it shows of a message that
// holds controls and markup.
#include <QMessageBox>
#include <QTimer>

namespace deskdig::qt {
namespace {

TEST(QtShellErrors, TheBoxShowsTheMessageAsPlainEscapedText) {
  QApplication application(OffscreenArgc(), OffscreenArgv());

  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  bool boxSeen = false;
  // The box is modal: it is read and closed from inside its own loop.
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxSeen = true;
    shown = box->text();
    format = box->textFormat();
    box->accept();
  });
  reader.start(10);
  ::testing::internal::CaptureStderr();
  ReportError("DESKDIG_DRAW is '<b>x</b>\x1b[2J\x07\xc2\x9b'");
  ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(boxSeen) << "no box came up";
  EXPECT_EQ(shown.toStdString(), "DESKDIG_DRAW is '<b>x</b>\\x1b[2J\\x07\\xc2\\x9b'");
  EXPECT_EQ(format, Qt::PlainText) << "markup in a message would be rendered";
}

}  // namespace
}  // namespace deskdig::qt

#include "platform/qt/printable_messages.h"

namespace deskdig::qt {
namespace {

// Qt prints some values from outside as they are, the runtime directory's
// name among them.
TEST(QtShellErrors, QtsOwnMessagesShowOutsideTextAsText) {
  qputenv("QT_FORCE_STDERR_LOGGING", "1");
  ShowQtMessagesAsText();
  ShowQtMessagesAsText();
  ::testing::internal::CaptureStderr();
  qWarning("QStandardPaths: wrong permissions on runtime directory %s, 0755 instead of 0700",
           "/tmp/x\x1b]0;pwned\x07\xc2\x9b");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "QStandardPaths: wrong permissions on runtime directory /tmp/x\\x1b]0;pwned\\x07\\xc2\\x9b, 0755 instead "
            "of 0700\n");
}

}  // namespace
}  // namespace deskdig::qt
