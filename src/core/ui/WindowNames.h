#pragma once
// The names under which the document windows and the windows they open are
// registered (winreg) and opened by name (FormFocus). A window that opens
// another one of a sibling folder reaches it only through these names, so that
// each folder builds and tests alone. A window name that has no factory yet
// leaves its button disabled.
namespace winname {

// Statements.
inline constexpr const char* kSale = "FrmSlip_sale";
inline constexpr const char* kSaleBatch = "FrmSlip_sale2";
inline constexpr const char* kSaleToTax = "FrmSaleToTax";
inline constexpr const char* kSaleSumToTax = "FrmSaleSumToTax";
// Tax invoices.
inline constexpr const char* kTax = "FrmSlip_tax";
inline constexpr const char* kTaxPick = "FrmSlip_tax_sel";
inline constexpr const char* kTaxTotal = "FrmTax_tot";
inline constexpr const char* kTaxAmount = "FrmTax_Amount";
// Estimates.
inline constexpr const char* kEstimate = "FrmSlip_esti";
// Print options, margins and seals.
inline constexpr const char* kSalePrintOptions = "FrmPrn_saleopt";
inline constexpr const char* kTaxPrintOptions = "FrmPrn_Options";
inline constexpr const char* kSealSave = "FrmSealSave";
inline constexpr const char* kPrintMargins = "FrmPrn_margin";
// Master data.
inline constexpr const char* kOfficeEdit = "FrmOffice_save";
// Reports. The invoice graph and the graph window it fills are top-level
// windows of their own (winreg::Placement::TopLevel).
inline constexpr const char* kSaleReport = "FrmRPT_sale_date";
inline constexpr const char* kInvoiceGraph = "FrmRPT_graphA";
inline constexpr const char* kGraph = "FrmVLGraph";
// Electronic tax invoices.
inline constexpr const char* kETaxManage = "FrmETax_manage";
inline constexpr const char* kETaxSeal = "FrmETaxSeal";
inline constexpr const char* kTrusBillManage = "FrmTrusBill_Manage";

} // namespace winname
