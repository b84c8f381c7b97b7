#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmRPT_sale_date.h"
#include "cashbook/FrmSlip_inout.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"

namespace cashbook {

void RegisterCashbookWindows()
{
    winreg::registerFactory(QStringLiteral("FrmSlip_inout"), [](QWidget* parent) { return new FrmSlip_inout(parent); });
    winreg::registerFactory(QStringLiteral("FrmRPT_cashbook"), [](QWidget* parent) { return new FrmRPT_cashbook(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kSaleReport), [](QWidget* parent) { return new FrmRPT_sale_date(parent); });
}

} // namespace cashbook
