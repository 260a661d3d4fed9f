/*
 * Observes every key event Qt delivers. It records held keys by virtual-key code and passes the
 * main window's presses to the form's OnKeyDown through the handler guard. Each press notes which
 * virtual key its scan code set, so the matching release clears that same key, and deactivating
 * the application releases every held key.
 */
#include "platform/qt/keyboard_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "platform/qt/key_codes.h"
#include "port/key_table.h"

namespace deskdig::qt {
namespace {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ssShift;
  if (modifiers & Qt::AltModifier) state |= ssAlt;
  if (modifiers & Qt::ControlModifier) state |= ssCtrl;
  return state;
}

}  // namespace

KeyboardFilter::KeyboardFilter(QWidget& window, TForm& form, HandlerGuard& guard)
    : window_(window), form_(form), guard_(guard) {}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Qt hands a key event first to the top-level QWindow and then passes it
      // on to widgets, each time through this filter: take it once, at the window.
      if (watched->isWindowType()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (event->type() == QEvent::KeyPress) {
          Press(watched, key);
        } else {
          Release(key);
        }
      }
      break;
    case QEvent::ApplicationDeactivate:
      ForgetHeldKeys();
      break;
    default:
      break;
  }
  // Returning false lets Qt deliver every event as usual; the filter only watches.
  return false;
}

void KeyboardFilter::Press(QObject* watched, const QKeyEvent& key) {
  const int virtualKey = VirtualKeyFromQtKey(key.key());
  if (!key.isAutoRepeat() && virtualKey != 0) {
    // Keyed by scan code, so Release clears this virtual key even if the Qt key reported on
    // release differs.
    heldByScanCode_[key.nativeScanCode()] = virtualKey;
    SetKeyHeld(virtualKey, true);
  }
  // Held state is tracked for every window, but only the main window's presses reach the form, and
  // none while a popup is open.
  if (watched != window_.windowHandle() || QApplication::activePopupWidget() != nullptr) return;
  // Alt+F4 goes to the form's Close under the guard and never reaches OnKeyDown.
  if (key.key() == Qt::Key_F4 && (key.modifiers() & Qt::AltModifier)) {
    guard_.Run([this] { form_.Close(); });
    return;
  }
  if (virtualKey == 0 || !form_.OnKeyDown) return;
  const TShiftState shift = ShiftStateOf(key.modifiers());
  guard_.Run([this, virtualKey, shift] {
    WORD code = static_cast<WORD>(virtualKey);
    form_.OnKeyDown(&form_, code, shift);
  });
}

void KeyboardFilter::Release(const QKeyEvent& key) {
  if (key.isAutoRepeat()) return;
  int virtualKey = VirtualKeyFromQtKey(key.key());
  if (const auto pressed = heldByScanCode_.find(key.nativeScanCode()); pressed != heldByScanCode_.end()) {
    virtualKey = pressed->second;
    heldByScanCode_.erase(pressed);
  }
  if (virtualKey != 0) SetKeyHeld(virtualKey, false);
}

void KeyboardFilter::ForgetHeldKeys() {
  heldByScanCode_.clear();
  ReleaseAllKeys();
}

}  // namespace deskdig::qt
