#pragma once
// What the issuance summary ("계산서 발행 집계") does without widgets: one
// query over the invoice lines of a period, summed per office into
// purchases, sales and their difference, for the tax-free lines (VAT 0), the
// taxable lines and both, with the margin of sales over purchases and a
// total row. Every amount is a line's supply plus its VAT. It covers every
// office, whatever the login office.
#include <QString>

namespace spread { class Spread; }

namespace taxinvoice {

// Columns of the summary grid.
enum AmtCol : int {
    AmtName = 1,      // "사업장명"
    AmtCompSN,        // "사업자번호"
    AmtFreeBuy,       // "면세" "매입"
    AmtFreeSale,      // "매출"
    AmtFreeDiff,      // "차액"
    AmtTaxBuy,        // "과세" "매입"
    AmtTaxSale,       // "매출"
    AmtTaxDiff,       // "차액"
    AmtAllBuy,        // "합계" "매입"
    AmtAllSale,       // "매출"
    AmtAllDiff,       // "차액"
    AmtRate,          // "이율(%)"
    AmtColCount = AmtRate
};

// The four sums (tax-free sales, tax-free purchases, taxable sales, taxable
// purchases) per office of the period, ordered by office name and number.
QString AmountSQL(const QString& from, const QString& to);

// Columns, the two header rows, widths and number cells; no rows.
void InitAmountSheet(spread::Spread& sp);

// Fills the grid: one row per office (a new row where the office's name or
// number changes), the total row, the differences and the margins. Answers
// the number of rows built: 0 when nothing was found, -1 when the query
// failed (the grid then has no row at all either).
int LoadAmountRows(spread::Spread& sp, const QString& from, const QString& to);

} // namespace taxinvoice
