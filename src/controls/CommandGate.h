#pragma once
// A command reads the boxes of its window only after the box being typed in
// has been left. Leaving a box runs its rules: a date is checked, a number
// held to its range, a telephone or registration number completed, a
// setting written, a header field saved. A command given by its key (a
// shortcut, an access key, Enter on a dialog's default button) never moves
// the focus, and a button that takes no focus on the press does not either,
// so without this the command would read what the box would refuse or mend.
//
// The gate is one rule for every window: before a shortcut reaches its
// target, before a button's click, before a dialog's default button takes
// Enter, before a turn of the mouse wheel chooses in a list, the window's
// open cell edits end and the control holding the focus is left
// (LeaveForCommand); what an input method is composing goes in first. When
// that tells a refusal or a failure, the command does not run: the user has
// read why, once, and the keyboard is back in the box (or where the box's
// own rule put it), so that the next key goes there and the next command
// leaves the box again. When it goes through, the command runs, and a focus
// that it did not move goes back into the control the user was in (the grid
// when a cell was being edited), the caret as it was. A command that took the
// keyboard to another window (one it opened or brought forward) leaves that
// return to the form for later: the keyboard goes back there when the form is
// entered again (its frame clicked, its window chosen), unless the user goes
// into one of its controls by the mouse or the keyboard. When that control
// has since been disabled or hidden, the keyboard lands on the first control
// of the Tab order the form sets (controls/TabOrder.h).
//
// A list drops open (Alt with an arrow up or down drops it, its value left
// as it is) with its highlight on the row holding the box's value, or on no
// row when no row holds it; it then takes the keys and the mouse. Closed by
// F4, Alt with an arrow up or down, Return, Tab, a command key of the window
// or a press on one of its buttons, the row the user highlighted (by an
// arrow, a letter or the mouse) is the box's value, its change raised once as
// a pick raises it; a list closed with its highlight where it dropped, or by
// Escape, leaves the box's text, stored or typed, as it was and raises
// nothing. The key or press then goes through as with the list closed, and
// the desktop's close key (Alt+F4), which the list holds, closes the window.
//
// Buttons take the focus by the Tab key only, and while the focus is in a
// form, the form and what holds it (an MDI frame) take none by a click, nor
// does a control a button stands in (a grid and its corner button) by a
// press on that button: a press of the mouse leaves the focus where it is,
// and the box is left by the click's command, never by the press before it,
// so that what leaving tells (a message box) cannot cut a press in two. A
// press and a click end alike, as the key does.
#include <QtGlobal>
#include <functional>

class QObject;
class QWidget;

namespace commandgate {

// Installs the gate on the application (once; later calls do nothing).
void Install();

// A control whose edit can stay open while the focus is elsewhere (a grid's
// cell editor, whose end on leaving is queued): it ends that edit before a
// command, committing it as leaving it would.
class OpenEdit {
public:
    virtual bool hasOpenEditForCommand() const = 0;
    virtual void endOpenEditForCommand() = 0;

protected:
    ~OpenEdit() = default;
};

// The window a control stands in as the user sees it: the form inside an MDI
// frame, else its top-level window.
QWidget* FormOf(QWidget* w);

// The end of the edit before a command of form: every open edit of the form
// ends (OpenEdit), then the control holding the focus inside the form, when
// the user types or picks in it, is left for a control of the form of no size
// that holds no value, as the focus would leave it. What an input method is
// composing goes into the box or cell on the way (a cell's editor asks for it
// as its edit ends; the toolkit asks for it as the focus leaves a box). A window that is not the
// active one (a message box took the activation) takes it first. False when
// that told the user a refusal or a failure (msg::ToldWatch; a notice does
// not count), or the form went away: the command must not run then, and the
// focus is back in the box (unless the box's own rule put it elsewhere).
// When it went through, the focus goes back to the control the user was in
// (the grid when a cell was being edited) once the command is done, unless
// the command moved it: at the end of the gate's delivery of the key or
// click, else when control is back in the event loop; when the command moved
// it to another window, once the form is entered again.
bool LeaveForCommand(QWidget* form);

// A command given outside form (the main window's menu, toolbar or keys, for
// the form holding the focus): it runs after LeaveForCommand(form) went
// through (form may be null: it just runs), and the focus then goes back as
// after a command of the form's own. False when it did not run.
bool RunLeavingFirst(QWidget* form, const std::function<void()>& command);

// Whether the focus now going to a control is the gate giving the keyboard
// back to where the user was (after a command, run or stopped): the control
// is entered again, but the user did not move to it, so what an entry does
// for a new visit (a list that opens when its box is entered) stays undone.
bool GivingBack();

// A button that acts on the box beside it (a date box's calendar button or
// day stepper): it works on the box as it stands and does not leave it. While
// another box is being typed in, that box is left first, as for any command.
void MarkActsOnBox(QWidget* button);
// A button or shortcut whose command reads no box (closing a window that
// keeps an open cell edit): the gate lets it through untouched.
void MarkReadsNoBox(QObject* trigger);

// A button whose command closes its window (the window's own close button):
// the box being typed in is left first, as for any command, so that a value
// it refuses stops the close; the leaving is one for a close
// (LeavingToClose).
void MarkCloses(QObject* trigger);

// While one stands (made with `closes`), a box left for a command is left
// for a close of its window (a close key of the main window's, run through
// RunLeavingFirst).
class ClosingScope {
public:
    explicit ClosingScope(bool closes = true);
    ~ClosingScope();
    ClosingScope(const ClosingScope&) = delete;
    ClosingScope& operator=(const ClosingScope&) = delete;

private:
    bool m_closes;
};

// Whether the box now being left is left for a command that closes its
// window: the box writes only what the user typed or picked, never what it
// put in itself.
bool LeavingToClose();

} // namespace commandgate
