/*
 * Translates between Qt key numbers and virtual-key codes in both directions by the same three
 * rules: letters and digits pass unchanged, function keys go by offset, and the rest go through
 * one lookup table.
 */
#include "platform/qt/key_codes.h"

#include "forms/forms.h"

#include <array>
#include <utility>

namespace deskdig::qt {
namespace {

// Keys whose virtual-key codes are not their ASCII codes.
constexpr std::array<std::pair<int, int>, 27> kNamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09},  {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},   {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},  {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},     {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},      {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},   {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90}, {Qt::Key_ScrollLock, 0x91},
}};

constexpr int kFirstFunctionKey = 0x70;  // F1
constexpr int kFunctionKeys = 24;

}  // namespace

int VirtualKeyFromQtKey(int qtKey) {
  // Qt's Key_A to Key_Z and Key_0 to Key_9 equal ASCII 'A' to 'Z' and '0' to '9', so they need no
  // mapping.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  // F1 to F24 map by offset: Key_F5 is Key_F1 + 4, giving 0x70 + 4 = 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) return kFirstFunctionKey + (qtKey - Qt::Key_F1);
  for (const auto& [qt, virtualKey] : kNamedKeys) {
    if (qt == qtKey) return virtualKey;
  }
  return 0;
}

QKeySequence KeySequenceFromShortCut(unsigned shortCut) {
  // Only the low byte names the key; the modifier bits above it are tested further down.
  const int virtualKey = static_cast<int>(shortCut & 0xFF);
  int qtKey = 0;
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    qtKey = virtualKey;
  } else if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + kFunctionKeys) {
    qtKey = Qt::Key_F1 + (virtualKey - kFirstFunctionKey);
  } else {
    // The first row with the code wins, so 0x09 gives Key_Tab rather than Key_Backtab, and 0x0D
    // gives Key_Return rather than Key_Enter.
    for (const auto& [qt, code] : kNamedKeys) {
      if (code == virtualKey) {
        qtKey = qt;
        break;
      }
    }
  }
  if (qtKey == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey)));
}

}  // namespace deskdig::qt
