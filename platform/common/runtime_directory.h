// A runtime directory of the program's own, for Qt, where the session gives
// none. Qt asks for its runtime directory while it starts (Qt 6.4 looks there
// for "flatpak-info", to decide on the portals' theme); with XDG_RUNTIME_DIR
// unset it makes $TMPDIR/runtime-<user> (or /tmp/runtime-<user>) itself, says
// so on the error output, and leaves the directory behind. Nothing of a game
// should stay on disk once it has ended, so Qt is given a directory made for
// this run instead, and it goes when the run ends: with this object, or in the
// fatal end (platform/common/end_with_line.h), which removes it while it is
// still empty, as Qt leaves it.
#pragma once

namespace deskdig {

class PrivateRuntimeDirectory {
 public:
  // Where XDG_RUNTIME_DIR is unset or empty: makes a new directory only the
  // user may enter, under $TMPDIR (or /tmp), and sets XDG_RUNTIME_DIR to it.
  // Otherwise, or when no directory can be made there, does nothing. One at a
  // time.
  PrivateRuntimeDirectory();
  // The directory goes with whatever is in it, and XDG_RUNTIME_DIR with it.
  ~PrivateRuntimeDirectory();
  PrivateRuntimeDirectory(const PrivateRuntimeDirectory&) = delete;
  PrivateRuntimeDirectory& operator=(const PrivateRuntimeDirectory&) = delete;
};

// For the fatal end: removes the directory if there is one and it is empty.
// Async-signal-safe.
void RemovePrivateRuntimeDirectoryNow() noexcept;

}  // namespace deskdig
