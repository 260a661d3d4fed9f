// Between Qt's key numbers and the virtual-key codes the game polls and its
// menu shortcuts carry.
#pragma once

#include <QKeySequence>

namespace deskdig::qt {

// The virtual-key code of a Qt key (Qt::Key_*), or 0 for a key the game has no
// code for. Letters and digits map to their upper-case ASCII codes.
int VirtualKeyFromQtKey(int qtKey);

// A menu shortcut: a virtual-key code in the low byte with the TShortCut
// modifier bits (scShift, scCtrl, scAlt). 0, or a key Qt cannot name,
// gives an empty sequence.
QKeySequence KeySequenceFromShortCut(unsigned shortCut);

}  // namespace deskdig::qt
