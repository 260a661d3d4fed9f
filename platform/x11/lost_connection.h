// A lost X connection is told in the back end's one line ("deskdig: lost the
// connection to X display :0", exit 1), also once Qt runs on the same server.
//
// Qt's X11 platform replaces Xlib's IO error handler, which is one for the
// whole process, when it starts; this object puts the back end's back. Qt's
// own connection, which Qt watches itself, gives way to the back end's report
// through Report (platform/qt/lost_connection_warning.h).
// No Xlib header here: the entry includes this next to Qt's.
#pragma once

namespace deskdig {

class LostConnectionReport {
 public:
  // Before Qt starts: remembers the IO error handler in place now, the back
  // end's. `display` is the back end's Xlib Display*.
  explicit LostConnectionReport(void* display);
  LostConnectionReport(const LostConnectionReport&) = delete;
  LostConnectionReport& operator=(const LostConnectionReport&) = delete;

  // Once Qt has started: puts the remembered handler back in place of Qt's.
  void TakeBackFromQt() const;
  // Gives the back end's report now, for a connection that broke elsewhere
  // in the process, and ends the program.
  [[noreturn]] void Report() const;

 private:
  void* display_;
};

}  // namespace deskdig
