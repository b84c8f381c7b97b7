#pragma once
// Input-method mode and the pop-up menu built from a list of texts.
//
// Linux has no portable way to switch an input method between Hangul and Latin
// input: the mode is expressed as Qt input-method hints on the control (Latin
// input prefers Latin characters; Hangul input clears that preference) and kept
// in the control's dynamic property "imeHangul", which input methods that honour
// hints follow.
#include <QStringList>

class QMenu;
class QWidget;

// The focused control's input mode: Hangul (flag set) or alphanumeric.
void SetImeHangulActive(bool hangul);
// The same for the given control.
void SetImeHangul(bool hangul, QWidget* window);

// Fills a menu from item texts: "-" a separator; "X" greys the next item appended
// (only that one); otherwise the first two characters are the command number and the
// rest the caption. An item whose number cannot be read is reported and left out.
void BuildPopupMenu(QMenu& menu, const QStringList& items);
// Shows the menu at the mouse pointer; the chosen item's command number, 0 when dismissed.
int ShowPopupMenu(QWidget* owner, const QStringList& items);
