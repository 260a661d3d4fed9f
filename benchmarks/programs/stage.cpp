/*
 * Sets up and tears down the Xvfb stage that the program measurements share. The constructor
 * brings up an Xvfb of the given size, a painter and a screen watch on it, and a temporary log,
 * then paints the benchmark desktop. The destructor removes the log. Programs started through
 * start run on that display and print into the log. StartStandingGame starts the game, then polls
 * the watch twice, first for a figure anywhere in the first-frame area and then for the figure
 * standing on the shelf, and hands the child back only once both have appeared.
 */
#include "stage.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "bench_desktop.h"
#include "compositors.h"

namespace deskdig::bench {

using testing::ChildProcess;

double MillisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string TemporaryFile(const char* stem) {
  std::string path = std::string("/tmp/deskdig-bench-") + stem + "-XXXXXX";
  // mkstemp fills in the six X's and creates the file; only the path is wanted, so the descriptor
  // is closed at once.
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the last 600 characters are kept, after "...", so a long log gives 603; an unreadable
  // file gives "".
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  return text;
}

// The members are built in the order Stage declares them, so server exists before painter and
// watch take its display name.
Stage::Stage(int width, int height)
    : server({.width = width, .height = height}), painter(server.display()), watch(server.display()),
      log(TemporaryFile("log")) {
  PaintBenchDesktop(painter);
}

Stage::~Stage() { std::remove(log.c_str()); }

ChildProcess Stage::start(const std::vector<std::string>& argv, std::map<std::string, std::string> environment) {
  // Set after the caller's entries, so this overrides any DISPLAY they passed.
  environment["DISPLAY"] = server.display();
  return ChildProcess(argv, {.environment = environment, .outputFile = log});
}

void Stage::repaint() { PaintBenchDesktop(painter); }

std::string Stage::startCompositor() {
  try {
    compositor = &testing::StartCompositor(server, testing::Compositor::Picom);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

std::optional<ChildProcess> StartStandingGame(Stage& stage, const std::string& program,
                                              const std::map<std::string, std::string>& environment,
                                              std::string& problem) {
  ChildProcess game = stage.start({program}, environment);
  const int width = stage.painter.width();
  // Each wait may take the whole start deadline, so this can take two deadlines in all; only the
  // first failure carries the log's tail.
  if (!stage.watch.waitForWhite(FirstFrameFigureArea(width), kFigurePixels, kStartDeadline)) {
    problem = "the game drew no figure: " + Tail(stage.log);
    return std::nullopt;
  }
  if (!stage.watch.waitForWhite(StandingFigureArea(width), kFigurePixels, kStartDeadline)) {
    problem = "the figure did not land on the shelf";
    return std::nullopt;
  }
  return game;
}

}  // namespace deskdig::bench
