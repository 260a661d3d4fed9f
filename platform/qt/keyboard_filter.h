// The keyboard as the game sees it. An application-wide event filter watches
// every key press and release Qt delivers to one of our windows, before any
// widget (the menu bar after a mouse click, say) can take it:
// - it keeps the held-key table that GetKeyState answers from, ignoring
//   auto-repeat, and forgets every held key when the application loses the
//   focus, since the releases would go elsewhere;
// - it hands key presses on the main window to the form's OnKeyDown, except
//   while a menu is open (then Esc closes the menu only);
// - it closes the form on Alt+F4, for sessions without a window manager.
#pragma once

#include <QObject>
#include <unordered_map>

class QKeyEvent;
class QWidget;
class TForm;

class HandlerGuard;

namespace deskdig::qt {

class KeyboardFilter : public QObject {
 public:
  KeyboardFilter(QWidget& window, TForm& form, HandlerGuard& guard);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Press(QObject* watched, const QKeyEvent& key);
  void Release(const QKeyEvent& key);
  void ForgetHeldKeys();

  QWidget& window_;
  TForm& form_;
  HandlerGuard& guard_;
  // What each physical key was taken for when it went down, so its release
  // clears the same code even if Shift changed the key's symbol meanwhile.
  std::unordered_map<quint32, int> heldByScanCode_;
};

}  // namespace deskdig::qt
