// A lost X connection, told in one line ("deskdig: lost the connection to X
// display :0") and exit status 1, whichever connection of the process noticed.
// One object per process, owned by the X11 screen back end.
//
// Xlib has one IO error handler for the whole process: this object puts its
// report there while it lives. A toolkit that starts later on the same server
// (Qt) puts its own there: TakeBack puts the report back.
// No Xlib header here: the window shell's side includes this next to Qt's.
#pragma once

#include <string>

namespace deskdig {

class LostConnection {
 public:
  // `displayName` is named in the report.
  explicit LostConnection(const std::string& displayName);
  ~LostConnection();  // the handler that was in place before comes back
  LostConnection(const LostConnection&) = delete;
  LostConnection& operator=(const LostConnection&) = delete;

  // Puts the report back in place of another handler installed since.
  void TakeBack() const;
};

}  // namespace deskdig
