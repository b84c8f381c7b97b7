#pragma once
// Puts the background, the information windows and the support launchers into
// the main window: its hooks and the window registry.
namespace shell {
void InstallPeriphery();
}
