#pragma once
// Registers the windows of the tools (schedules, messaging, maintenance) in the
// window registry by their names, so the main window's menu items and toolbar
// buttons for them come alive. Called once at start-up, beside the shell's own.
namespace tools {
void RegisterToolsWindows();
}
