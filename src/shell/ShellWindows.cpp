/*
 * Gives the window registry a factory for the options and password windows under their names, then
 * has InstallPeriphery add its hooks and windows.
 */
#include "shell/ShellWindows.h"

#include "core/ui/WindowFactories.h"
#include "shell/FrmLoginPwd.h"
#include "shell/ShellPeriphery.h"
#include "shell/frmOptions.h"

namespace shell {

void RegisterShellWindows()
{
    winreg::registerFactory(QStringLiteral("frmOptions"), [](QWidget* parent) { return new frmOptions(parent); });
    winreg::registerFactory(QStringLiteral("FrmLoginPwd"), [](QWidget* parent) { return new FrmLoginPwd(parent); });
    InstallPeriphery();
}

} // namespace shell
