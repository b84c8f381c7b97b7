#pragma once
// A user's visit to a control begins when the focus comes into it and ends
// when the user leaves it for another control (of its form, or of another
// form of the main window: a click there, a window key, a command). A window
// switch is neither: another window taking the activation for a while (a
// message box, a calendar, a pop-up list, another program), or the menu bar
// taking the keyboard (Alt, a click on a menu). The control keeps
// its place as its form's focus, and when the focus comes back to it from
// there, that is no new visit either, also when it comes back as a plain
// focus move (an MDI frame hands its form's focus on once the main window is
// active again): its leaving rules (a check, a value written) and its
// entering rules (its text selected, a list dropped open) run for the user's
// own moves only.
#include <QtCore/qnamespace.h>

class QWidget;

namespace focusvisit {

// To be called as the focus leaves w: true for a window switch (w is held
// until the focus comes back to it, or another control of its form takes it).
bool LeavingSwitches(QWidget* w, Qt::FocusReason reason);
// To be called as the focus comes into w: true when it comes back from a
// window switch (the hold ends).
bool EnteringReturns(QWidget* w, Qt::FocusReason reason);
// Marks w as held at a switch now (its window lost the activation while the
// focus was being given back to it, so that it gets the focus once the
// window is active again).
void Hold(QWidget* w);
// The menu bar holding the keyboard gives it back to the control it took it
// from, as Escape does (that is no new visit), before the user's move from
// the menu bar to elsewhere (a command picked there, a press of the mouse on
// another control, Tab) leaves the control. True when it did.
bool BackFromMenuBar();

} // namespace focusvisit
