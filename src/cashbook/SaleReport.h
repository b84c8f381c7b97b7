#pragma once
// The sales report by period without its window: the statement lines of a
// period read in one of four groupings and filled into the report grid with
// the total row and the sub-total rows. Every number but the detail's unit
// price is turned (times -1) while only returns are shown, so returns read as
// positive amounts there; the amounts stay exact decimal text throughout.
#include "core/db/Recordset.h"

#include <QString>

namespace spread { class Spread; }

namespace cashbook {

// The groupings (optSUMType).
enum SaleGrouping : int { kSaleDetail = 0, kSaleByCustomer = 1, kSaleByProduct = 2, kSaleByCustomerProduct = 3 };
// The return choices (optFilter).
enum SaleReturns : int { kAllLines = 0, kNoReturns = 1, kReturnsOnly = 2 };

// Report columns; column 2 (the customer code) is hidden.
enum SaleCol : int {
    SaleDate = 1, SaleCust, SaleCustName, SaleProduct, SaleUnit, SaleQty, SalePrice, SaleAmount, SaleTax, SaleTotal,
    SaleColCount = SaleTotal,
};

struct SaleReportConditions {
    QString from, to;        // the period, "YYYY-MM-DD", both included
    QString custCode;        // "" every customer
    QString custText;        // the customer box's text (column 3 of the product grouping)
    long office = 0;         // 0 every office
    QString product;         // "" every product, else the line's exact product name
    int returns = kAllLines;
    int grouping = kSaleDetail;
};

// The grouping remembered under "매출명세서집계방법"; anything but "0" to "3" reads 0.
int StoredSaleGrouping();
void SaveSaleGrouping(int grouping);

// 1, or -1 while only returns are shown.
int SaleSign(int returns);

// The report statement of the conditions' grouping.
QString SaleReportSQL(const SaleReportConditions& c);
// The print title of a return choice under the window's caption.
QString SaleReportTitle(int returns, const QString& caption);

// The grid set-up: list look, merging, headers, widths, number columns.
void InitSaleReportSheet(spread::Spread& sp);

// Runs the report (one statement) and fills the grid as FillSaleReportFrom
// does. Answers the number of records,
// -1 when a statement failed (the grid then stays without rows; the database
// layer has shown its box).
long FillSaleReport(spread::Spread& sp, const SaleReportConditions& c, int activeRow);
// Fills the grid (set up, rows emptied) from the report's record set: one row
// per record, the cursor at column 4 of `activeRow` (row 1 when it lies
// outside the rows), then "[합 계]" and the "[소 계]" rows. Nothing for no record.
void FillSaleReportFrom(spread::Spread& sp, const RecordsetPtr& rs, const SaleReportConditions& c, int activeRow);

} // namespace cashbook
