/*
 * Passes a path to the desktop launcher; the owner is not used.
 */
#include "core/ui/modSystem.h"

#include "platform/Launcher.h"

void ShellOpen(QWidget* owner, const QString& path)
{
    Q_UNUSED(owner);
    launcher::OpenWithDesktop(path);
}
