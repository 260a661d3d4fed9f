// The program's icon: a generic window with a white square and a black arrow in
// its lower-left corner.
#pragma once

#include <QIcon>

namespace deskdig::qt {

QIcon DeskdigIcon();

}  // namespace deskdig::qt
