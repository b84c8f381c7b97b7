#pragma once
// The program's own icon: a document sheet with ruled lines and a red seal on
// a blue tile, drawn here (no outside artwork) at the sizes window managers
// and task bars ask for.
#include <QIcon>

namespace shell {

QIcon ProgramIcon();

// Makes it the application's icon, which the main window and every window of
// the program show (the form style copies it, and a window without one of its
// own shows the application's).
void ApplyProgramIcon();

} // namespace shell
