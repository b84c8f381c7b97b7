#pragma once
// A drop-down list whose choice runs a command at once (a query on another
// office, another kind of line). A turn of the mouse wheel over the list
// chooses without moving the focus, so the box being typed in would not be
// left and the command would read what that box refuses or would mend. The
// turn first leaves that box as a command's key does (the command gate's
// rule, commandgate::LeaveForCommand): when leaving tells a refusal the turn
// is dropped, the choice and the command's result as they were; otherwise it
// chooses, and a focus the choice's command left parked on the window goes
// back into the box.
class QComboBox;

void LeaveBoxBeforeWheel(QComboBox* choice);
