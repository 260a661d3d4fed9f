// The window shell's own pieces that need no display: the key numbers the game
// polls and the shortcuts its menu carries, and the guard around handlers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/qt/handler_guard.h"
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
  EXPECT_EQ(KeySequenceFromShortCut(116 | 0x2000), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_EQ(KeySequenceFromShortCut(112 | 0x4000 | 0x8000), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F1));
  EXPECT_NE(KeySequenceFromShortCut(116), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_TRUE(KeySequenceFromShortCut(0).isEmpty());
}

TEST(QtShellHandlerGuard, AFailingHandlerIsReportedAndTheScreenStillFlushed) {
  int flushes = 0;
  HandlerGuard guard([&] { ++flushes; });

  ::testing::internal::CaptureStderr();
  guard.Run([] { throw std::runtime_error("no timer could be had"); });
  guard.Run([] { throw 42; });
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(errors, "deskdig: no timer could be had\ndeskdig: An unknown error occurred.\n");

  int runs = 0;
  guard.Run([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(flushes, 3);
}

TEST(QtShellHandlerGuard, AMessageOverSeveralLinesIsReportedOnOne) {
  HandlerGuard guard(nullptr);
  ::testing::internal::CaptureStderr();
  guard.Run([] { throw std::runtime_error("first\nsecond"); });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "deskdig: first second\n");
}

}  // namespace
}  // namespace deskdig::qt
