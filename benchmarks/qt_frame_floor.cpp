// The floor under the game's CPU figure with the toolkit in: a Qt Widgets program
// with a small window and a precise 32 ms timer whose handler sends a standing
// frame on an X connection of its own, as the game's shell runs the game's
// frames. Runs until stopped.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "standing_frame.h"

int main(int argc, char** argv) {
  deskdig::bench::StandingFrame frame;
  if (!frame.open()) return 1;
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
  QObject::connect(&timer, &QTimer::timeout, [&frame] { frame.send(); });
  timer.start();
  return QApplication::exec();
}
