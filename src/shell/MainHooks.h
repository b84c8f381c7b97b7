#pragma once
// What the main window calls in other parts of the program, as replaceable
// functions: the background and the support launchers (filled in by their
// own module), the menu-rights check, the re-install routine, the settings
// snapshot and the shut-down. An empty launcher leaves its menu item disabled;
// tests replace the rights check and the launchers with stand-ins.
#include <QString>
#include <functional>

namespace shell {

class frmMain;

struct MainHooks {
    // Background of the empty client area.
    std::function<void(frmMain&, bool editionMenu)> LoadMainBG;
    std::function<void(frmMain&)> ReDrawMainBG;
    std::function<void(frmMain&)> FreeMainBG;
    std::function<void(int command, frmMain&)> ChangeMainBG;   // empty: background items disabled

    // Launchers of the help menu and the menu bar (empty: item disabled).
    std::function<void()> RunRemoteSupport;
    std::function<void()> RunHelpDesk;
    std::function<void()> ShowQandA;

    // The menu-rights check (window name, caption); answers whether the command may run.
    std::function<bool(const QString&, const QString&)> PassAuthority;
    // Prepares and starts the re-install manager; True only when it was started.
    std::function<bool(const QString& dataFolder, const QString& programFile)> GoReInst;
    // Closes and deletes the report database copy (before a re-install).
    std::function<void()> CloseRPTFile;
    // Saves a dated settings snapshot when the settings changed.
    std::function<void()> RegBackUP;
    // Releases what start-up created; run when the main window is finally released.
    std::function<void()> DestroyApp;
};

MainHooks& mainHooks();

} // namespace shell
