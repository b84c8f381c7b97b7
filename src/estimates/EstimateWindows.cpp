#include "estimates/EstimateWindows.h"

#include "core/ui/WindowFactories.h"
#include "estimates/FrmSlip_esti.h"

namespace estimates {

void RegisterEstimateWindows()
{
    winreg::registerFactory(QStringLiteral("FrmSlip_esti"), [](QWidget* parent) { return new FrmSlip_esti(parent); });
}

} // namespace estimates
