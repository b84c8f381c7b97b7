#pragma once
// The e-invoice subsystem's registration, called at start-up beside the
// shell's: its windows' factories by name, and the relay module behind the
// relay operations the tax-invoice window calls through core.
namespace etax {
void RegisterETaxWindows();
}
