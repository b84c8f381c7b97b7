#pragma once
// The income-and-expense report without its window: the list of cash-book
// lines of a period grouped by account, filled into a grid with a sub-total
// row after each account of two lines or more and the total row last.
#include "core/db/Recordset.h"

#include <QString>

namespace spread { class Spread; }

namespace cashbook {

class SettlementNames;

// The income / expense choice of the report.
enum ReportKind : int { kIncomeOnly = 0, kOutlayOnly = 1, kBoth = 2 };

struct ReportConditions {
    QString from, to;      // the period, "YYYY-MM-DD", both included
    long office = 0;       // 0: every office
    QString account;       // contained in the account name ("" none)
    QString detail;        // contained in the description ("" none)
    int kind = kBoth;
};

// Report columns.
enum ReportCol : int {
    RptAcnt = 1, RptDate, RptSettle, RptDetail, RptIncome, RptOutlay, RptColCount = RptOutlay,
};

// The list statement: the lines of the conditions ordered by account, date, code.
QString ReportSQL(const ReportConditions& c);

// Fills the grid (set up with RptColCount columns, its rows emptied): one row
// per line (amounts only when not 0), then "[합 계]" with the sums of all
// lines, then a "[소 계]" row after each account of at least two lines. The
// names of bank books and cards come from `names`, loaded here when the lines
// need them. Answers the number of lines, 0 also after a failed statement.
long FillReport(spread::Spread& sp, const ReportConditions& c, SettlementNames& names);
// The same from the list statement's record set (rs may be none: no lines).
long FillReportFrom(spread::Spread& sp, const RecordsetPtr& rs, const ReportConditions& c, SettlementNames& names);

} // namespace cashbook
