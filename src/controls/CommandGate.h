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
// (LeaveForCommand). When that tells a refusal or a failure, the command
// does not run: the user has read why, once, and the focus is where the box
// put it. When it goes through, the command runs, and a focus that it left
// where the gate parked it goes back into the box the user was in.
//
// Buttons take the focus by the Tab key only, and while the focus is in a
// form, the form and what holds it (an MDI frame) take none by a click: a
// press of the mouse leaves the focus where it is, and the box is left by
// the click's command, never by the press before it, so that what leaving
// tells (a message box) cannot cut a press in two. A press and a click end
// alike, as the key does.
#include <QtGlobal>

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
// ends (OpenEdit), then the control holding the focus inside the form is
// left for `to` (a command's visible button; else a control of the form of
// no size that holds no value), as the focus would leave it. A window that is
// not the active one (a message box took the activation) takes it first. False when that told the user a refusal or a failure
// (msg::ToldWatch; a notice does not count), or the form went away: the
// command must not run then.
bool LeaveForCommand(QWidget* form, QWidget* to = nullptr);

// A button that acts on the box beside it (a date box's calendar button or
// day stepper): it works on the box as it stands and does not leave it.
void MarkActsOnBox(QWidget* button);
// A button or shortcut whose command reads no box (closing a window that
// keeps an open cell edit): the gate lets it through untouched.
void MarkReadsNoBox(QObject* trigger);

} // namespace commandgate
