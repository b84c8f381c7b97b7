/*
 * Puts two creators into the window registry, so windows can be opened by name without their
 * opener knowing the class.
 */
#include "estimates/EstimateWindows.h"

#include "core/ui/WindowFactories.h"
#include "estimates/FrmEsti_sel.h"
#include "estimates/FrmSlip_esti.h"

namespace estimates {

void RegisterEstimateWindows()
{
    winreg::registerFactory(QStringLiteral("FrmSlip_esti"), [](QWidget* parent) { return new FrmSlip_esti(parent); });
    winreg::registerFactory(QStringLiteral("FrmEsti_sel"), [](QWidget* parent) { return new FrmEsti_sel(parent); });
}

} // namespace estimates
