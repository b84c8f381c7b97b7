/*
 * Maps window names to functions that create the windows, so an opener needs a name and a parent
 * but not the window's class.
 */
#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/FrmRPT_sale_date.h"
#include "cashbook/FrmSlip_inout.h"
#include "cashbook/FrmVLGraph.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"

namespace cashbook {

void RegisterCashbookWindows()
{
    // Each factory makes a new window under the parent it is given and keeps no pointer to it.
    winreg::registerFactory(QStringLiteral("FrmSlip_inout"), [](QWidget* parent) { return new FrmSlip_inout(parent); });
    winreg::registerFactory(QStringLiteral("FrmRPT_cashbook"), [](QWidget* parent) { return new FrmRPT_cashbook(parent); });
    // Registered without a Placement, like the two before it, so the registry's own default
    // applies.
    winreg::registerFactory(QString::fromUtf8(winname::kSaleReport), [](QWidget* parent) { return new FrmRPT_sale_date(parent); });
    // The invoice graph and its graph window float beside the main window.
    winreg::registerFactory(QString::fromUtf8(winname::kInvoiceGraph), [](QWidget* parent) { return new FrmRPT_graphA(parent); },
                            winreg::Placement::TopLevel);
    winreg::registerFactory(QString::fromUtf8(winname::kGraph), [](QWidget* parent) { return new FrmVLGraph(parent); },
                            winreg::Placement::TopLevel);
}

} // namespace cashbook
