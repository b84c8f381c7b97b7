#pragma once
// Registers the estimate windows in the window registry under their window
// names. Called at the program's start beside the shell's registration.
namespace estimates {
void RegisterEstimateWindows();
}
