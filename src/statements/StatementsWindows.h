#pragma once

namespace statements {

// Registers the windows of the statements folder with the window registry
// under their window names (core/ui/WindowNames.h); called at the program's
// start beside the shell's registration.
void RegisterStatementsWindows();

} // namespace statements
