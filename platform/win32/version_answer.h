// `deskdig.exe --version`: "deskdig X.Y.Z", nothing played. A program built for
// the Windows GUI has no standard output when started from Explorer, a shortcut
// or a console without redirection (cmd.exe does not even wait for it), so the
// line goes to the standard output only where one takes it (redirected to a
// file or a pipe, as a script reads it, or under Wine from a terminal), and
// into a box otherwise, where the user sees it: the box waits for a click, which
// would hold up a script that reads the output.
#pragma once

namespace deskdig::win32 {

// The exit status: 0, the version having been told one way or the other.
int AnswerVersion();

}  // namespace deskdig::win32
