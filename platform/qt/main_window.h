// The form's window: a fixed-size top-level window whose title is the form's
// caption, with the form's menu as its menu bar and an empty client area of the
// form's client height below it. Beyond the form, the caption shows again at the
// right end of the menu bar, where a title bar's buttons cannot crowd it out,
// and the window is as wide as that menu bar needs (at least the client width).
// The window follows the form: caption changes, menu caption changes and
// window-state changes show at once; every way of closing the window goes
// through the form's Close.
#pragma once

#include <QMainWindow>

#include "forms/form_binding.h"

class HandlerGuard;
class QLabel;

namespace deskdig::qt {

class MainWindow : public QMainWindow {
 public:
  MainWindow(TForm& form, HandlerGuard& guard);
  ~MainWindow() override;

  // The form's Close went through: the window may go now.
  void AllowClose() { closeAllowed_ = true; }
  // Whether a maximize asked for has taken effect on the screen.
  bool ShowsMaximized() const;
  // What the right end of the menu bar shows.
  QString StatusCornerText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Watches the X server's word on the window's size.
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void BuildMenuBar();
  void BuildStatusCorner();
  void ShowCaption(const std::string& caption);
  void FitMenuBar();
  QAction* BindItem(TMenuItem& item, QWidget& owner);
  void ShowState(TWindowState state);

  TForm& form_;
  HandlerGuard& guard_;
  FormWindowBinding binding_;
  QLabel* statusCorner_ = nullptr;  // owned by the menu bar
  QWidget* client_ = nullptr;       // owned by the window
  bool closeAllowed_ = false;
  QSize sizeBeforeMaximize_;
  int widthOnScreen_ = 0;  // as the X server last reported it
};

}  // namespace deskdig::qt
