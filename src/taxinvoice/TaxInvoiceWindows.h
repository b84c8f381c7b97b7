#pragma once

namespace taxinvoice {

// Registers the windows of the tax-invoice folder ("FrmSlip_tax",
// "FrmSlip_tax_sel", "FrmTax_tot", "FrmTax_Amount") with the window registry;
// called at the program's start beside the shell's registration.
void RegisterTaxInvoiceWindows();

} // namespace taxinvoice
