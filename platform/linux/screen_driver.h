// A screen the Linux program can play on, as a row of its table of drivers
// (screen_drivers.h): its name, when the session calls for it, and how it opens.
// Everything else a play needs is the same on every screen (play_session.h).
#pragma once

#include <memory>
#include <string>

#include "platform/qt/qt_shell.h"
#include "port/screen_backend.h"

namespace deskdig {

// What opening a screen gives the session: the back end and what the window
// shell needs from it, or, without a back end, why not.
struct OpenedScreen {
  std::unique_ptr<ScreenBackend> backend{};
  qt::ScreenServices services{};
  // The desktop's own scale (a screen at 200%: 2), which the game plays at
  // unless the player chose one.
  int desktopScale = 1;
  std::string failure{};           // one line, when there is no back end
  bool boxCanShowFailure = false;  // Qt could start on that display to show it in a box too
};

// What the player asked of the screen.
struct ScreenRequest {
  std::string output{};  // the monitor to play on by its name; empty: the main one
};

struct ScreenDriver {
  const char* name;  // as DESKDIG_SCREEN gives it
  // The environment variable that says the session runs on this screen (set
  // and not empty); null for the screen played on when no other's is set.
  const char* sessionVariable;
  // Opens the screen before Qt starts (Qt aborts the process where it cannot
  // connect; the back end says what is wrong in one line). Null where this
  // program was built without the screen, and then `whyNotBuilt` says so.
  OpenedScreen (*open)(const ScreenRequest& request);
  const char* whyNotBuilt;
};

}  // namespace deskdig
