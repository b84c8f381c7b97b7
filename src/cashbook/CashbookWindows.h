#pragma once
// Registers the windows of the cash book in the window registry by their
// names, so the main window's menu and the other windows open them by name.
// Called once at start-up, beside the shell's own registration.
namespace cashbook {
void RegisterCashbookWindows();
}
