#pragma once
// What the files of the statement window (FrmSlip_sale.cpp and its
// FrmSlip_sale_*.cpp) share beside its class: its name in error reports, the
// rows its line grid has at least, and the columns of its line grid and of
// its statement list.
#include <QString>

namespace statements::salewindow {

inline const QString kUnit = QStringLiteral("FrmSlip_sale");
constexpr int kMinDetailRows = 15;

// Line grid columns: the line key (hidden), item, unit, quantity, unit price,
// supply, VAT, and the hidden sums of supply, VAT and quantity.
enum DetailCol : int { cKey = 1, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum, cQtySum };
// Statement list columns.
enum ListCol : int { lDate = 1, lCust, lCount, lTotal, lCode };

inline QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace statements::salewindow
