#include "shell/ShellWindows.h"

#include "core/WindowFactories.h"
#include "shell/frmOptions.h"

namespace shell {

void RegisterShellWindows()
{
    winreg::registerFactory(QStringLiteral("frmOptions"), [](QWidget* parent) { return new frmOptions(parent); });
}

} // namespace shell
