/*
 * Translates between Qt keys and the key codes of vbkey, and packs modifiers into a shift mask.
 * Letters, digits and function keys are moved by their offset within a contiguous range, the rest
 * go through a switch. The two directions are not exact inverses: keypad digits come back as plain
 * digits, and the modifier keys and keypad operators have no way back.
 */
#include "core/ui/VbKeys.h"

#include <QKeyEvent>

namespace vbkey {

int fromQt(int k, Qt::KeyboardModifiers mods)
{
    // Qt::Key_C lies 2 above Qt::Key_A, so it gives 65 + 2 = 67.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // Qt uses the same key for both rows of digits, so the modifier alone tells them apart: 5
        // gives 101 on the keypad and 53 elsewhere.
        if (mods & Qt::KeypadModifier) return vbKeyNumpad0 + (k - Qt::Key_0);
        return vbKey0 + (k - Qt::Key_0);
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Qt reports Shift+Tab as Backtab; both become vbKeyTab, and the direction is left to the
    // shift mask.
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return (mods & Qt::KeypadModifier) ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return (mods & Qt::KeypadModifier) ? vbKeyAdd : 0;
    // The plain numbers here and below have no name in Code, and toQt answers Qt::Key_unknown for
    // them.
    case Qt::Key_Minus: return (mods & Qt::KeypadModifier) ? vbKeySubtract : 189;
    case Qt::Key_Period: return (mods & Qt::KeypadModifier) ? vbKeyDecimal : 190;
    case Qt::Key_Slash: return (mods & Qt::KeypadModifier) ? vbKeyDivide : 191;
    case Qt::Key_Comma: return 188;
    default: return 0;
    }
}

int fromQt(const QKeyEvent* e) { return fromQt(e->key(), e->modifiers()); }

int toQt(int c)
{
    if (c >= vbKeyA && c < vbKeyA + 26) return Qt::Key_A + (c - vbKeyA);
    if (c >= vbKey0 && c < vbKey0 + 10) return Qt::Key_0 + (c - vbKey0);
    // The keypad origin is lost here: 101 gives Qt::Key_5, and a caller who needs it must add
    // Qt::KeypadModifier.
    if (c >= vbKeyNumpad0 && c < vbKeyNumpad0 + 10) return Qt::Key_0 + (c - vbKeyNumpad0);
    if (c >= vbKeyF1 && c <= vbKeyF12) return Qt::Key_F1 + (c - vbKeyF1);
    switch (c) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

// The masks add up, so Ctrl+Shift gives 2 | 1 = 3. Other modifiers, such as the keypad one, are
// ignored.
int shiftOf(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier) s |= vbShiftMask;
    if (mods & Qt::ControlModifier) s |= vbCtrlMask;
    if (mods & Qt::AltModifier) s |= vbAltMask;
    return s;
}

} // namespace vbkey
