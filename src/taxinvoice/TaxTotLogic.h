#pragma once
// What the aggregate-table window ("계산서 합계표") does without widgets: the
// two queries of one office and period (sums of the lines per customer and
// side, counts of the invoices per customer and side), the grid they fill
// (sales and purchases of one customer side by side on one row) with its
// total row, and the hand-off of the rows to the statutory print (modSumBill).
#include <QString>

namespace spread { class Spread; }

namespace taxinvoice {

// Columns of the summary grid.
enum TotCol : int {
    TotCode = 1,        // "코드"
    TotCompSN,          // "사업자번호"
    TotCompName,        // "거래처명"
    TotSaleCnt,         // "매수" of the sales
    TotSaleSupply,      // "매출 공급가액"
    TotSaleTax,         // "매출 세액"
    TotSaleSum,         // "매출 합계금액" (formula)
    TotBuyCnt,          // "매수" of the purchases
    TotBuySupply,       // "매입 공급가액"
    TotBuyTax,          // "매입 세액"
    TotBuySum,          // "매입 합계금액" (formula)
    TotAlias,           // "약칭" (hidden)
    TotColCount = TotAlias
};

// The window's filters: the combo indexes as the window shows them.
struct SummaryFilter {
    QString from, to;   // the period, "YYYY-MM-DD", both bounds included
    long office = 0;    // the office's code, always a condition
    int root = 0;       // 0 both, 1 from statements (immd 0), 2 issued directly (immd 1)
    int taxType = 0;    // 0 both, 1 tax-free (taxtype 0), 2 taxable (taxtype 1)
    int bMode = 0;      // 0 both, 1 purchases (part 0), 2 sales (part 1)
};

// The common condition of both queries, in its order.
QString SummaryCondition(const SummaryFilter& f);
// Sums of the lines per customer and side, ordered by short name, name, code and side.
QString SummarySumsSQL(const SummaryFilter& f);
// Invoices per customer and side (also those without lines).
QString SummaryCountsSQL(const SummaryFilter& f);

// Columns, captions, widths, number cells; no rows.
void InitSummarySheet(spread::Spread& sp);

// Fills the grid from the two queries and appends the total row. The active
// cell goes to column 3 of the remembered row when it is still a row, else to
// row 1. Answers the number of sums rows: 0 when nothing was found, -1 when a
// query failed (the grid then holds the total row alone).
int LoadSummaryRows(spread::Spread& sp, const SummaryFilter& f, int rememberedRow);

// Appends the total row ("[합 계]" in column 3) with its column sums and the
// two row formulas.
void ShowSummaryTotal(spread::Spread& sp);

// Hands every row with invoices to the print: all purchases first (form kind
// 0, or 2 when taxFreeOnly), then all sales (1, or 3). Rows whose count is 0
// or less are skipped. Answers false at the first row the print refused.
bool HandSummaryToPrint(const spread::Spread& sp, bool taxFreeOnly);

} // namespace taxinvoice
