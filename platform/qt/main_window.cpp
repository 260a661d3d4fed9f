#include "platform/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>

#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "forms/window_shell.h"
#include "platform/qt/key_codes.h"

namespace deskdig::qt {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

constexpr int kStatusMargin = 6;

// Title bar buttons as the form asks for them; the system menu and the close
// button come together.
Qt::WindowFlags FlagsFor(const TForm& form) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (form.BorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.BorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if (form.BorderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

MainWindow::MainWindow(TForm& form, HandlerGuard& guard)
    : form_(form),
      guard_(guard),
      binding_(
          form, [this](const std::string& caption) { ShowCaption(caption); },
          [this](TWindowState state) { ShowState(state); }) {
  setWindowFlags(FlagsFor(form));
  BuildMenuBar();
  BuildStatusCorner();
  ShowCaption(form.Caption);

  // As wide as the menu bar with the status line needs, and never narrower
  // than the form's client area.
  client_ = new QWidget(this);
  client_->setFixedSize(form.ClientWidth, form.ClientHeight);
  setCentralWidget(client_);
  FitMenuBar();
  // A single border: the window keeps the size its menu bar and client area give it.
  if (form.BorderStyle == TFormBorderStyle::bsSingle) layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The form's Left and Top place the window's outer corner, its frame's
  // when a window manager draws one. move() means that before the window
  // exists, but only if the size is settled first: sizing it at show time
  // would turn the position into the inside's.
  adjustSize();
  move(form.Left, form.Top);
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowCaption(const std::string& caption) {
  setWindowTitle(Text(caption));
  statusCorner_->setText(Text(caption));
}

void MainWindow::BuildStatusCorner() {
  // The caption again, at the right end of the menu bar: a title bar of today
  // leaves too little room beside its buttons to show it. Inert: a label.
  statusCorner_ = new QLabel(menuBar());
  statusCorner_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusCorner_->setContentsMargins(kStatusMargin, 0, kStatusMargin, 0);
  // Room for a long game's status line from the start, so the window, whose
  // size is fixed, need not grow as the score does.
  statusCorner_->setMinimumWidth(statusCorner_->fontMetrics().horizontalAdvance(QString::fromLatin1(kLongestStatusLine)) +
                                 2 * kStatusMargin);
  menuBar()->setCornerWidget(statusCorner_, Qt::TopRightCorner);
}

QString MainWindow::StatusCornerText() const { return statusCorner_->text(); }

void MainWindow::FitMenuBar() {
  // The window's size is the user's to keep, not to change: it only ever grows
  // here, when a menu caption (the end marker) needs more room on the bar.
  const int needed = menuBar()->sizeHint().width();
  if (client_ != nullptr && needed > client_->width()) client_->setFixedWidth(needed);
}

void MainWindow::BuildMenuBar() {
  if (form_.Menu == nullptr) return;
  QMenuBar& bar = *menuBar();
  for (TMenuItem* top : form_.Menu->Items) {
    if (top->Items.empty()) {
      BindItem(*top, bar);
      continue;
    }
    auto* menu = new QMenu(Text(top->Caption), &bar);
    bar.addMenu(menu);
    binding_.FollowItemCaption(*top, [this, menu](const std::string& caption) {
      menu->setTitle(Text(caption));
      FitMenuBar();
    });
    for (TMenuItem* item : top->Items) {
      if (item->IsLine()) {
        menu->addSeparator();
      } else {
        BindItem(*item, *menu);
      }
    }
  }
}

QAction* MainWindow::BindItem(TMenuItem& item, QWidget& owner) {
  auto* action = new QAction(Text(item.Caption), &owner);
  // An item with no caption has nothing to show.
  action->setVisible(!item.Caption.str().empty());
  action->setShortcut(KeySequenceFromShortCut(item.ShortCut));
  connect(action, &QAction::triggered, this, [this, &item] { guard_.Run([&item] { item.Click(); }); });
  binding_.FollowItemCaption(item, [this, action](const std::string& caption) {
    action->setText(Text(caption));
    action->setVisible(!caption.empty());
    FitMenuBar();
  });
  owner.addAction(action);
  return action;
}

void MainWindow::ShowState(TWindowState state) {
  switch (state) {
    case TWindowState::wsMaximized: {
      // Maximizing is asked of a fixed-size window without a maximize button:
      // lift both limits first, or neither Qt nor the window manager would do
      // it. The flags change in place, as setWindowFlags would hide the window.
      layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      const Qt::WindowFlags flags = windowFlags() | Qt::WindowMaximizeButtonHint;
      overrideWindowFlags(flags);
      if (windowHandle() != nullptr) windowHandle()->setFlags(flags);
      sizeBeforeMaximize_ = size();
      // Without a window manager nobody acts on the maximize request: take the
      // screen's free area ourselves too. A window manager ends up maximizing.
      if (screen() != nullptr) setGeometry(screen()->availableGeometry());
      showMaximized();
      break;
    }
    case TWindowState::wsMinimized:
      showMinimized();
      break;
    case TWindowState::wsNormal:
      showNormal();
      break;
  }
}

bool MainWindow::ShowsMaximized() const {
  // Qt takes a requested size as given at once; only the server's
  // ConfigureNotify tells that the window really grew.
  return sizeBeforeMaximize_.isValid() && widthOnScreen_ > sizeBeforeMaximize_.width();
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (eventType == "xcb_generic_event_t") {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) == XCB_CONFIGURE_NOTIFY) {
      const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
      if (configure->window == winId()) widthOnScreen_ = configure->width;
    }
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeAllowed_) {
    event->accept();
    return;
  }
  // The close button, the window manager's Close and Alt+F4 all end here: ask
  // the form, whose Close decides and, for the main form, ends the program.
  event->ignore();
  guard_.Run([this] { form_.Close(); });
}

}  // namespace deskdig::qt
