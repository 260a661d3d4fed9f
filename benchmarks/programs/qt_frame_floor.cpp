// The floor under the game's CPU figure with the toolkit in: a Qt Widgets program
// with a small window and a precise 32 ms timer whose handler sends a standing
// frame on an X connection of its own, as the game's shell runs the game's
// frames. With --wake-only the handler sends nothing: the toolkit's timer alone,
// the floor of a game that sends nothing when nothing on the screen changes.
// Runs until stopped.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstring>

#include "floor_frame.h"

int main(int argc, char** argv) {
  const bool draw = !(argc > 1 && std::strcmp(argv[1], "--wake-only") == 0);
  deskdig::bench::FloorFrame frame;
  if (!frame.open(false)) return 1;
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu("File");
  window.setCentralWidget(new QWidget);
  window.centralWidget()->setFixedSize(120, 1);
  window.move(88, 39);
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(32);
  QObject::connect(&timer, &QTimer::timeout, [&frame, draw] {
    if (draw) frame.send();
  });
  timer.start();
  return QApplication::exec();
}
