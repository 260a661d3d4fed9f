// Qt's own messages on the error output, as text. Some carry text from
// outside the program ("QStandardPaths: wrong permissions on runtime directory
// <XDG_RUNTIME_DIR>, ..."), which Qt prints as it is: a value with ESC
// sequences would act on the terminal. From the call on, every message Qt
// logs goes on with its control characters escaped and its lines folded onto
// one (platform/common/printable.h).
// No Qt header here: the entry, which holds no Qt, may include this.
#pragma once

namespace deskdig::qt {

// Before Qt starts, so that its start-up warnings are caught too. Calling it
// again puts it back in front of any handler installed since, once.
void ShowQtMessagesAsText();

}  // namespace deskdig::qt
