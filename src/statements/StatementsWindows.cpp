/*
 * Ties four window names to factories, so that code elsewhere can open the statement windows and
 * the statement-to-tax windows by name without knowing their classes.
 */
#include "statements/StatementsWindows.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "statements/FrmSaleSumToTax.h"
#include "statements/FrmSaleToTax.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale2.h"

namespace statements {

void RegisterStatementsWindows()
{
    // Each factory builds a new window at every call, under the parent its caller passes.
    winreg::registerFactory(QString::fromUtf8(winname::kSale), [](QWidget* parent) { return new FrmSlip_sale(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kSaleBatch), [](QWidget* parent) { return new FrmSlip_sale2(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kSaleToTax), [](QWidget* parent) { return new FrmSaleToTax(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kSaleSumToTax),
                            [](QWidget* parent) { return new FrmSaleSumToTax(parent); });
}

} // namespace statements
