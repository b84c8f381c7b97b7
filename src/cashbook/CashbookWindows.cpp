#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"

#include "core/ui/WindowFactories.h"

namespace cashbook {

void RegisterCashbookWindows()
{
    winreg::registerFactory(QStringLiteral("FrmRPT_cashbook"), [](QWidget* parent) { return new FrmRPT_cashbook(parent); });
}

} // namespace cashbook
