#pragma once

namespace shell {
// Runs the program: start-up in its order, the login, the main window, shut-down.
int AppMain(int argc, char** argv);
// Registers every subsystem's windows and the re-install routine of the main
// window, as the program's start does.
void RegisterProgramWindows();
}
