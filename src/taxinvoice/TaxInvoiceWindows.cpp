#include "taxinvoice/TaxInvoiceWindows.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_sel.h"

namespace taxinvoice {

void RegisterTaxInvoiceWindows()
{
    winreg::registerFactory(QString::fromUtf8(winname::kTax), [](QWidget* parent) { return new FrmSlip_tax(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kTaxPick), [](QWidget* parent) { return new FrmSlip_tax_sel(parent); });
}

} // namespace taxinvoice
