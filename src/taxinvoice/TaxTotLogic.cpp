/*
 * Builds the per-customer summary of sales and purchases from two grouped queries, lays it out in
 * a grid and passes the rows on to the statutory print. SummaryCondition is shared by both
 * queries, so sums and counts cover the same filter. LoadSummaryRows merges their results into one
 * grid row per customer and ends with ShowSummaryTotal, whose total row HandSummaryToPrint relies
 * on and leaves out. The sheet's columns have to be set up by InitSummarySheet before rows are
 * loaded.
 */
#include "taxinvoice/TaxTotLogic.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"
#include "taxinvoice/modSumBill.h"

#include <QHash>

namespace taxinvoice {

namespace {

const long kTotalColor = RGBWin(224, 240, 224);

// Fields of SummarySumsSQL.
enum SumField { FCompSN, FAlias, FName, FCode, FPart, FSupply, FTax };

QString quoted(const QString& s)
{
    QString t = s;
    return QLatin1Char('\'') + CnvSQLData(t) + QLatin1Char('\'');
}

// The row formulas of the two sum columns.
void setRowSums(spread::Spread& sp, int row)
{
    // R without a number means the formula's own row and C5 a fixed column, so the sales sum reads
    // "RC5+RC6". The same formula therefore works on customer rows and on the total row.
    sp.setFormula(TotSaleSum, row, QStringLiteral("RC%1+RC%2").arg(TotSaleSupply).arg(TotSaleTax));
    sp.setFormula(TotBuySum, row, QStringLiteral("RC%1+RC%2").arg(TotBuySupply).arg(TotBuyTax));
}

} // namespace

QString SummaryCondition(const SummaryFilter& f)
{
    QString c = QStringLiteral("m.issuedate BETWEEN ") + quoted(f.from) + QStringLiteral(" AND ") + quoted(f.to)
                + QStringLiteral(" AND m.ocode = ") + QString::number(f.office);
    // Index 0 adds no clause; the others are one above the stored value, so index 2 becomes immd =
    // 1. The two filters below shift in the same way.
    if (f.root > 0) c += QStringLiteral(" AND m.immd = ") + QString::number(f.root - 1);
    if (f.taxType > 0) c += QStringLiteral(" AND m.taxtype = ") + QString::number(f.taxType - 1);
    if (f.bMode > 0) c += QStringLiteral(" AND m.part = ") + QString::number(f.bMode - 1);
    return c;
}

QString SummarySumsSQL(const SummaryFilter& f)
{
    // The ordering matters as much as the sums: LoadSummaryRows starts a new grid row whenever the
    // code changes, so a customer's two sides must arrive next to each other.
    return QStringLiteral("SELECT c.compsn, c.compalias, c.compname, m.ccode, m.part, SUM(d.amount) AS sumsupl, "
                          "SUM(d.tax) AS sumtax")
           + QStringLiteral(" FROM taxlist_m m INNER JOIN taxlist_d d ON d.code = m.code")
           + QStringLiteral(" INNER JOIN customer c ON c.code = m.ccode")
           + QStringLiteral(" WHERE ") + SummaryCondition(f)
           + QStringLiteral(" GROUP BY c.compsn, c.compalias, c.compname, m.ccode, m.part")
           + QStringLiteral(" ORDER BY c.compalias, c.compname, m.ccode, m.part");
}

QString SummaryCountsSQL(const SummaryFilter& f)
{
    // The lines are left out of this join on purpose: with them an invoice of three lines would
    // count as 3.
    return QStringLiteral("SELECT m.ccode, m.part, COUNT(*) AS cnt")
           + QStringLiteral(" FROM taxlist_m m INNER JOIN customer c ON c.code = m.ccode")
           + QStringLiteral(" WHERE ") + SummaryCondition(f)
           + QStringLiteral(" GROUP BY m.ccode, m.part ORDER BY m.ccode, m.part");
}

void InitSummarySheet(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(TotColCount);
    const char* headers[] = {"코드", "사업자번호", "거래처명", "매수", "매출 공급가액", "매출 세액", "매출 합계금액",
                             "매수", "매입 공급가액", "매입 세액", "매입 합계금액", "약칭"};
    // Codes and business numbers at their full width, amounts of fifteen digits.
    const double widths[] = {6.5, 11.5, 23.62, 4, 17.5, 17.5, 17.5, 4, 17.5, 17.5, 17.5, 8};
    // Both arrays follow the TotCol order and need an entry for every column; row 0 is the caption
    // row.
    for (int c = 1; c <= TotColCount; ++c) {
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    // The alias stays in the grid, though out of sight, because HandSummaryToPrint reads it from
    // there.
    sp.setColHidden(TotAlias, true);
    for (int c : {TotSaleCnt, TotBuyCnt}) SetSpreadNumCol(sp, c, 0, true, -1, true);
    for (int c : {TotSaleSupply, TotSaleTax, TotSaleSum, TotBuySupply, TotBuyTax, TotBuySum})
        SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
}

void ShowSummaryTotal(spread::Spread& sp)
{
    AddTotalRow(sp, TotCompName, true, QStringLiteral("[합 계]"), kTotalColor);
    // The two sum columns are absent here, since setRowSums fills them from the supply and tax
    // totals of the same row.
    for (int c : {TotSaleCnt, TotSaleSupply, TotSaleTax, TotBuyCnt, TotBuySupply, TotBuyTax}) SetTotalFormula(sp, c);
    // AddTotalRow must have run before this, as the last row is taken to be the total row.
    setRowSums(sp, sp.maxRows());
}

int LoadSummaryRows(spread::Spread& sp, const SummaryFilter& f, int rememberedRow)
{
    sp.setMaxRows(0);
    RecordsetPtr sums, counts;
    int found = int(GetRecordset(sums, SummarySumsSQL(f)));
    // The counts are fetched only when there are sums to show. If they fail, the whole load
    // becomes -1 and no customer rows are filled, rather than showing rows with false counts.
    if (found > 0 && GetRecordset(counts, SummaryCountsSQL(f)) < 0) found = -1;
    if (found > 0) {
        // The invoice counts by customer and side; a side the counts lack reads 0.
        QHash<QString, QString> cnt;
        // The separator character keeps the two parts of the key apart; without it code "1" with
        // part "11" would equal code "11" with part "1".
        for (int r = 0; r < counts->RecordCount(); ++r)
            cnt.insert(counts->rawValue(r, 0) + QLatin1Char('\x1f') + counts->rawValue(r, 1), counts->rawValue(r, 2));
        // One grid row per customer: its purchase and sales rows arrive one
        // after the other (the order is by customer, then side).
        sp.setMaxRows(found);
        // The sheet was sized to the number of sums rows, the most that could be needed. A
        // customer with both sides uses two of them for one grid row, so the surplus is cut off
        // after the loop.
        int row = 0;
        QString previous;
        bool first = true;
        for (int r = 0; r < sums->RecordCount(); ++r) {
            const QString code = sums->rawValue(r, FCode);
            // The first flag lets a customer with an empty code open a row too, as it would
            // otherwise equal the initial previous.
            if (first || code != previous) {
                first = false;
                ++row;
                previous = code;
                sp.setText(TotCode, row, code);
                sp.setText(TotCompSN, row, *sums, r, FCompSN);
                sp.setText(TotCompName, row, *sums, r, FName);
                sp.setText(TotAlias, row, *sums, r, FAlias);
                setRowSums(sp, row);
            }
            const QString part = sums->rawValue(r, FPart);
            const QString n = cnt.value(code + QLatin1Char('\x1f') + part, QStringLiteral("0"));
            const bool sale = part == QLatin1String("1");
            sp.setText(sale ? TotSaleCnt : TotBuyCnt, row, n);
            sp.setText(sale ? TotSaleSupply : TotBuySupply, row, *sums, r, FSupply);
            sp.setText(sale ? TotSaleTax : TotBuyTax, row, *sums, r, FTax);
        }
        // Trimming has to come before ShowSummaryTotal, which appends its row at the end.
        sp.setMaxRows(row);
        sp.setActiveCell(TotCompName, rememberedRow >= 1 && rememberedRow <= row ? rememberedRow : 1);
    }
    ShowSummaryTotal(sp);
    CloseRecordset(sums);
    CloseRecordset(counts);
    return found;
}

bool HandSummaryToPrint(const spread::Spread& sp, bool taxFreeOnly)
{
    struct Side {
        int cnt, supply, tax, number;
    };
    const Side sides[] = {{TotBuyCnt, TotBuySupply, TotBuyTax, 0}, {TotSaleCnt, TotSaleSupply, TotSaleTax, 1}};
    for (const Side& s : sides) {
        // The last row is skipped as the total row, so the sheet must already have one.
        for (int row = 1; row <= sp.maxRows() - 1; ++row) {
            const int count = int(Decimal::fromText(sp.text(s.cnt, row)).toDouble());
            if (count <= 0) continue;
            // Rows handed over before a refusal are not taken back here.
            if (!SumBill_InsDetail(sp.text(TotCompSN, row), sp.text(TotCompName, row), count,
                                   Decimal::fromText(sp.text(s.supply, row)), Decimal::fromText(sp.text(s.tax, row)),
                                   sp.text(TotAlias, row), s.number + (taxFreeOnly ? 2 : 0), QString()))
                return false;
        }
    }
    return true;
}

} // namespace taxinvoice
