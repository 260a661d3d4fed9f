#include "platform/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <xcb/xcb.h>

#include "forms/forms.h"
#include "forms/handler_guard.h"
#include "platform/qt/key_codes.h"

namespace deskdig::qt {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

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
          form, [this](const std::string& caption) { setWindowTitle(Text(caption)); },
          [this](TWindowState state) { ShowState(state); }) {
  setWindowFlags(FlagsFor(form));
  setWindowTitle(Text(form.Caption));

  BuildMenuBar();

  auto* client = new QWidget(this);
  client->setFixedSize(form.ClientWidth, form.ClientHeight);
  setCentralWidget(client);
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
    binding_.FollowItemCaption(*top, [menu](const std::string& caption) { menu->setTitle(Text(caption)); });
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
  binding_.FollowItemCaption(item, [action](const std::string& caption) {
    action->setText(Text(caption));
    action->setVisible(!caption.empty());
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
