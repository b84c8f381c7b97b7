#pragma once
// Key codes and shift masks as the windows' event handlers see them. Controls
// raise their key events with these codes, by reference, so that a host may
// change a key (set it to another code) or cancel it (set it to 0) before the
// control acts on it:
//     void KeyDown(int& KeyCode, int Shift);   // signals carry a mutable reference
//     void KeyPress(int& KeyAscii);
// Connect such signals directly (same thread), never queued.
#include <Qt>

class QKeyEvent;

namespace vbkey {

enum Code : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKeyA = 65, vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8,
    vbKeyF9, vbKeyF10, vbKeyF11, vbKeyF12,
    vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
};

enum Shift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a Qt key event (0 when it has none).
int fromQt(int qtKey, Qt::KeyboardModifiers mods);
int fromQt(const QKeyEvent* e);
// The Qt key for a key code (Qt::Key_unknown when none).
int toQt(int vbCode);
int shiftOf(Qt::KeyboardModifiers mods);

} // namespace vbkey
