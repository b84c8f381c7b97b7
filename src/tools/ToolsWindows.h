#pragma once
// Registers the windows of the tools (schedules, messaging, maintenance) in the
// window registry by their names, so the main window's menu items and toolbar
// buttons for them come alive, and installs the print preview's mail hand-off
// (the mail login, then the mail window). Called once at start-up, beside the
// shell's own. The re-install routine (modReInst::GoReInst) is installed into
// the main window's hooks by the program's start, which sits above this folder.
namespace tools {

class EmailDB;

void RegisterToolsWindows();
// The mail service's database object the hand-off's windows share.
EmailDB& MailServiceDB();

} // namespace tools
