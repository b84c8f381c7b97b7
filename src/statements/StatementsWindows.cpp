#include "statements/StatementsWindows.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "statements/FrmSlip_sale.h"

namespace statements {

void RegisterStatementsWindows()
{
    winreg::registerFactory(QString::fromUtf8(winname::kSale), [](QWidget* parent) { return new FrmSlip_sale(parent); });
}

} // namespace statements
