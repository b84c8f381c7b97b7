#include "tools/ToolsWindows.h"

#include "core/ui/WindowFactories.h"
#include "tools/FrmTool_SCED.h"

namespace tools {

void RegisterToolsWindows()
{
    winreg::registerFactory(QStringLiteral("FrmTool_SCED"), [](QWidget* parent) { return new FrmTool_SCED(parent); });
}

} // namespace tools
