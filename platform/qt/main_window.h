// The form's window: a fixed-size top-level window whose title is the form's
// caption, with the form's menu as its menu bar and an empty client area of the
// form's client size below it. The window follows the form: caption changes,
// menu caption changes and window-state changes show at once; every way of
// closing the window goes through the form's Close.
#pragma once

#include <QMainWindow>

#include "forms/form_binding.h"

class HandlerGuard;

namespace deskdig::qt {

class MainWindow : public QMainWindow {
 public:
  MainWindow(TForm& form, HandlerGuard& guard);
  ~MainWindow() override;

  // The form's Close went through: the window may go now.
  void AllowClose() { closeAllowed_ = true; }
  // Whether a maximize asked for has taken effect on the screen.
  bool ShowsMaximized() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Watches the X server's word on the window's size.
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void BuildMenuBar();
  QAction* BindItem(TMenuItem& item, QWidget& owner);
  void ShowState(TWindowState state);

  TForm& form_;
  HandlerGuard& guard_;
  FormWindowBinding binding_;
  bool closeAllowed_ = false;
  QSize sizeBeforeMaximize_;
  int widthOnScreen_ = 0;  // as the X server last reported it
};

}  // namespace deskdig::qt
