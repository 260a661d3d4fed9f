// A window of one colour, of the size and colour its arguments give, that
// prints "click X Y" (in its own coordinates) for every mouse button pressed
// on it, so a test can tell where a click landed.
//
//   click_target WIDTH HEIGHT #rrggbb
//
// Its app_id is "deskdig-click-target", for the compositor's window rules.
#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class ClickTarget : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    std::printf("click %d %d\n", at.x(), at.y());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: click_target WIDTH HEIGHT #rrggbb\n");
    return 2;
  }
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("deskdig-click-target");
  ClickTarget window;
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(QString::fromLocal8Bit(argv[3])));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
  window.show();
  return QApplication::exec();
}
