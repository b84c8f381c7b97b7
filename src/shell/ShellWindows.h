#pragma once
// Registers the shell's own windows in the window registry.
namespace shell {
void RegisterShellWindows();
}
