/*
 * Builds the program's window icon from the XPM image compiled into the program.
 */
#include "platform/qt/window_icon.h"

#include <QPixmap>

#include "assets/deskdig.xpm"

namespace deskdig::qt {

QIcon DeskdigIcon() { return QIcon(QPixmap(deskdig_xpm)); }

}  // namespace deskdig::qt
