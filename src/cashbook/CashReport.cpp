/*
 * Turns a set of conditions into a grid of cash-book lines grouped by account, with sums.
 * FillReport runs the statement and hands its record set to FillReportFrom, which picks the
 * matching rows, writes one grid row per line, appends the total row and then has the sub-total
 * rows put in between the accounts. The grouping rests on the statement's order by account name,
 * and the numbers in Field rest on the order of its SELECT list, so these have to change together.
 */
#include "cashbook/CashReport.h"

#include "core/text/TextTable.h"
#include "cashbook/modCashBook_Link.h"

#include "core/db/modMySQL_Func.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <vector>

namespace cashbook {

namespace {

const long kTotalColor = RGBWin(224, 240, 224);

// Record set columns of ReportSQL.
enum Field { FAcnt, FDate, FType, FSub, FDetail, FIncome, FOutlay };

} // namespace

QString ReportSQL(const ReportConditions& c)
{
    QString sql = QStringLiteral("SELECT acntname, sdate, ctype, subcode, detail, income, outlay FROM cashbook WHERE sdate BETWEEN '")
        + CnvSQLData(c.from) + QStringLiteral("' AND '") + CnvSQLData(c.to) + QLatin1Char('\'');
    // Office 0 adds no condition; office 3 adds AND ocode = 3.
    if (c.office > 0) sql += QStringLiteral(" AND ocode = ") + QString::number(c.office);
    if (!c.account.isEmpty()) sql += QStringLiteral(" AND ") + ContainsCondition(QStringLiteral("acntname"), c.account);
    if (!c.detail.isEmpty()) sql += QStringLiteral(" AND ") + ContainsCondition(QStringLiteral("detail"), c.detail);
    if (c.kind == kIncomeOnly) sql += QStringLiteral(" AND income <> 0");
    else if (c.kind == kOutlayOnly) sql += QStringLiteral(" AND outlay <> 0");
    sql += QStringLiteral(" ORDER BY acntname, sdate, code");
    return sql;
}

long FillReport(spread::Spread& sp, const ReportConditions& c, SettlementNames& names)
{
    RecordsetPtr rs;
    // An empty answer and a failed statement both go on as no record set, so the grid still gets
    // its total row and the answer is 0.
    if (GetRecordset(rs, ReportSQL(c)) <= 0) rs.reset();
    const long n = FillReportFrom(sp, rs, c, names);
    CloseRecordset(rs);
    return n;
}

long FillReportFrom(spread::Spread& sp, const RecordsetPtr& rs, const ReportConditions& c, SettlementNames& names)
{
    // These are row numbers of the record set; the grid row is counted apart from them.
    const std::vector<int> rows = SelectLines(rs, {FAcnt, FDetail, FType}, c.account, c.detail, names);

    sp.setMaxRows(int(rows.size()));
    // An amount of the record set that is zero: read as the number it keeps
    // when it keeps one, else on its text.
    auto isZero = [&rs](int r, int field) {
        const TextTable& table = *rs->table();
        const qsizetype k = rs->valueNumber(r, field);
        qint64 mantissa = 0;
        int decimals = 0;
        if (table.number(k, mantissa, decimals)) return mantissa == 0;
        return IsZeroAmount(table.view(k).toString());
    };
    int row = 0;
    for (const int r : rows) {
        ++row;
        sp.setText(RptAcnt, row, *rs, r, FAcnt);
        sp.setText(RptDate, row, *rs, r, FDate);
        sp.setText(RptSettle, row, names.name(rs->view(r, FType).toInt(), rs->view(r, FSub).toLong()));
        sp.setText(RptDetail, row, *rs, r, FDetail);
        if (!isZero(r, FIncome)) sp.setText(RptIncome, row, *rs, r, FIncome);
        if (!isZero(r, FOutlay)) sp.setText(RptOutlay, row, *rs, r, FOutlay);
    }

    AddTotalRow(sp, RptAcnt, true, QStringLiteral("[합 계]"), kTotalColor);
    // With no lines there is nothing to sum, and the total row keeps its label alone.
    if (row > 0) {
        SetTotalFormula(sp, RptIncome);
        SetTotalFormula(sp, RptOutlay);
    }
    // The sub-totals keep the total row's values, not its formulas: compute
    // them now, also while the grid does not draw.
    if (!sp.reDraw()) sp.recalc();
    InsertSubTotal(sp, RptAcnt, {RptIncome, RptOutlay}, 1, RptDate, 0, 1, true, 0, false, 0, true, 0, true, 0,
                   QStringLiteral("[소 계]"), 0, false, 0);
    sp.setActiveCell(RptAcnt, 1);
    // Counts the lines alone: three lines of one account and one of another answer 4, while the
    // grid then holds 6 rows with the sub-total and the total.
    return row;
}

} // namespace cashbook
