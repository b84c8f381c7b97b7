/*
 * Enters the tax-invoice windows in the registry, so that other code can open them by name without
 * their headers.
 */
#include "taxinvoice/TaxInvoiceWindows.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_sel.h"
#include "taxinvoice/FrmTax_Amount.h"
#include "taxinvoice/FrmTax_tot.h"

namespace taxinvoice {

void RegisterTaxInvoiceWindows()
{
    // Registering builds no window; each call of a factory makes a new one under the parent it is
    // given.
    winreg::registerFactory(QString::fromUtf8(winname::kTax), [](QWidget* parent) { return new FrmSlip_tax(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kTaxPick), [](QWidget* parent) { return new FrmSlip_tax_sel(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kTaxTotal), [](QWidget* parent) { return new FrmTax_tot(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kTaxAmount), [](QWidget* parent) { return new FrmTax_Amount(parent); });
}

} // namespace taxinvoice
