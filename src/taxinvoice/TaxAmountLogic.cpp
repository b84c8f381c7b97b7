/*
 * Queries the invoice lines of a period and turns them into a grid with one row per office and a
 * total row. AmountSQL joins four grouped selects, each filling one of four amount columns, and
 * LoadAmountRows folds the records of one office into one row. That folding relies on the query's
 * ordering by name and number. The differences, overall sums and margin are not queried:
 * computeRow derives them from the four amounts, for the total row as well.
 */
#include "taxinvoice/TaxAmountLogic.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

namespace taxinvoice {

namespace {

const long kTotalColor = RGBWin(224, 240, 224);

// Fields of AmountSQL.
enum Field { FName, FCompSN, FNoSale, FNoBuy, FTaxSale, FTaxBuy };

// The period ends become literals in the SQL text, so each passes CnvSQLData before the quotes go
// around it.
QString quoted(const QString& s)
{
    QString t = s;
    return QLatin1Char('\'') + CnvSQLData(t) + QLatin1Char('\'');
}

// One part of the union: the sum goes into the column named by `into`, the
// other three are 0.
QString amountPart(const QString& from, const QString& to, const char* into, int part, bool taxFree)
{
    // Each part must give the same columns in the same order, because the union matches them by
    // position and the Field enum reads them by index. For "taxsale" this yields 0 AS nosale, 0 AS
    // nobuy, SUM(d.amount + d.tax) AS taxsale, 0 AS taxbuy.
    QString cols;
    for (const char* name : {"nosale", "nobuy", "taxsale", "taxbuy"}) {
        cols += QStringLiteral(", ");
        cols += qstrcmp(name, into) == 0 ? QStringLiteral("SUM(d.amount + d.tax)") : QStringLiteral("0");
        cols += QStringLiteral(" AS ") + QString::fromLatin1(name);
    }
    // The inner joins leave out an office with no matching line in this part, so an office brings
    // between one and four records to the union.
    return QStringLiteral("SELECT o.compname, o.compsn") + cols
           + QStringLiteral(" FROM office o INNER JOIN taxlist_m m ON o.code = m.ocode")
           + QStringLiteral(" INNER JOIN taxlist_d d ON d.code = m.code")
           + QStringLiteral(" WHERE m.issuedate BETWEEN ") + quoted(from) + QStringLiteral(" AND ") + quoted(to)
           + QStringLiteral(" AND m.part = ") + QString::number(part)
           + (taxFree ? QStringLiteral(" AND d.tax = 0") : QStringLiteral(" AND d.tax <> 0"))
           + QStringLiteral(" GROUP BY o.compname, o.compsn");
}

Decimal cell(const spread::Spread& sp, int col, int row) { return Decimal::fromText(sp.text(col, row)); }

// The differences, the sums of both groups and the margin of one row, from
// its four amounts.
void computeRow(spread::Spread& sp, int row)
{
    // With tax-free sales 100 and purchases 40, taxable sales 1100 and purchases 660, the
    // differences are 60 and 440, the overall sums 1200 and 700, their difference 500, and the
    // margin 500 * 100 / 1200 = 41.666667.
    const Decimal a = cell(sp, AmtFreeSale, row), b = cell(sp, AmtFreeBuy, row);
    const Decimal c = cell(sp, AmtTaxSale, row), d = cell(sp, AmtTaxBuy, row);
    const Decimal sales = a + c, buys = b + d, diff = sales - buys;
    sp.setText(AmtFreeDiff, row, (a - b).toString());
    sp.setText(AmtTaxDiff, row, (c - d).toString());
    sp.setText(AmtAllSale, row, sales.toString());
    sp.setText(AmtAllBuy, row, buys.toString());
    sp.setText(AmtAllDiff, row, diff.toString());
    // The margin is a share of sales, so a row with purchases only would divide by zero; it gets 0
    // instead.
    const double rate = sales.isZero() ? 0.0 : diff.toDouble() * 100.0 / sales.toDouble();
    sp.setText(AmtRate, row, QString::number(rate, 'f', 6));
}

} // namespace

QString AmountSQL(const QString& from, const QString& to)
{
    // Part 1 is sales and part 0 purchases. The ORDER BY covers the whole union and so puts an
    // office's records next to each other, which the row building in LoadAmountRows needs.
    return amountPart(from, to, "nosale", 1, true) + QStringLiteral(" UNION ALL ") + amountPart(from, to, "nobuy", 0, true)
           + QStringLiteral(" UNION ALL ") + amountPart(from, to, "taxsale", 1, false) + QStringLiteral(" UNION ALL ")
           + amountPart(from, to, "taxbuy", 0, false) + QStringLiteral(" ORDER BY compname, compsn");
}

void InitAmountSheet(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(AmtColCount);
    sp.setColHeaderRows(2);
    const char* lower[] = {"매입", "매출", "차액"};
    // The remainder repeats the three captions over the groups: column 3 gives 0, column 5 gives
    // 2, and column 6 starts again at 0. Each group in AmtCol must therefore keep purchases,
    // sales, difference in that order.
    for (int c = AmtFreeBuy; c <= AmtAllDiff; ++c) sp.setColHeaderText(c, 1, QString::fromUtf8(lower[(c - AmtFreeBuy) % 3]));
    // The office columns and the margin take both header rows; each group
    // names its three amount columns.
    for (auto [col, text] : {std::pair{int(AmtName), "사업장명"}, std::pair{int(AmtCompSN), "사업자번호"},
                             std::pair{int(AmtRate), "이율(%)"}}) {
        sp.setColHeaderText(col, 0, QString::fromUtf8(text));
        sp.addColHeaderSpan(col, 0, 1, 2);
    }
    for (auto [col, text] : {std::pair{int(AmtFreeBuy), "면세"}, std::pair{int(AmtTaxBuy), "과세"},
                             std::pair{int(AmtAllBuy), "합계"}}) {
        sp.setColHeaderText(col, 0, QString::fromUtf8(text));
        sp.addColHeaderSpan(col, 0, 3, 1);
    }
    sp.setColWidth(AmtName, 12.58);
    sp.setColWidth(AmtCompSN, 11.58);
    for (int c = AmtFreeBuy; c <= AmtAllDiff; ++c) sp.setColWidth(c, 17.5);   // amounts of fifteen digits
    sp.setColWidth(AmtRate, 7);
    for (int c = AmtFreeBuy; c <= AmtAllDiff; ++c) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true, false);
    SetSpreadNumCol(sp, AmtRate, 1, true, -1, true, false);
}

int LoadAmountRows(spread::Spread& sp, const QString& from, const QString& to)
{
    // The old rows go first, so an empty or failed query does not leave the previous period's
    // figures on show.
    sp.setMaxRows(0);
    RecordsetPtr rs;
    const long n = GetRecordset(rs, AmountSQL(from, to));
    if (n <= 0 || !rs) {
        CloseRecordset(rs);
        return n < 0 ? -1 : 0;
    }
    // The up to four records of one office fill one row.
    sp.setMaxRows(int(n));
    // Rows are allotted for the worst case of one record per office and cut back later. Three
    // records of one office and one of another give n = 4, two filled rows, and three rows once
    // the total is added.
    int row = 0;
    QString name, number;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        const QString rName = rs->rawValue(r, FName), rNumber = rs->rawValue(r, FCompSN);
        // The test for row 0 opens a row for the first record even if its name and number are
        // empty and so equal the start values.
        if (row == 0 || rName != name || rNumber != number) {
            ++row;
            name = rName;
            number = rNumber;
            sp.setText(AmtName, row, rName);
            sp.setText(AmtCompSN, row, rNumber);
        }
        // All four fields are added whichever part the record came from, since the ones it does
        // not fill are 0. The order of an office's records therefore does not matter.
        for (auto [col, field] : {std::pair{int(AmtFreeSale), int(FNoSale)}, std::pair{int(AmtFreeBuy), int(FNoBuy)},
                                  std::pair{int(AmtTaxSale), int(FTaxSale)}, std::pair{int(AmtTaxBuy), int(FTaxBuy)}})
            sp.setText(col, row, (cell(sp, col, row) + Decimal::fromText(rs->rawValue(r, field))).toString());
    }
    CloseRecordset(rs);
    sp.setMaxRows(row);
    AddTotalRow(sp, AmtName, true, QStringLiteral("[합 계]"), kTotalColor);
    // The margin is left out because percentages do not add up: sales of 1000 and 100 with
    // differences of 100 and 50 have margins of 10 and 50, yet together 150 * 100 / 1100 =
    // 13.636364.
    for (int c : {AmtFreeSale, AmtFreeBuy, AmtFreeDiff, AmtTaxSale, AmtTaxBuy, AmtTaxDiff, AmtAllSale, AmtAllBuy, AmtAllDiff})
        SetTotalFormula(sp, c);
    // The total row's sums first, so its differences and margin come from them.
    sp.recalc();
    // The loop includes the total row, as maxRows counts it; the row count returned below leaves
    // it out.
    for (int r = 1; r <= sp.maxRows(); ++r) computeRow(sp, r);
    sp.setActiveCell(AmtName, 1);
    return row;
}

} // namespace taxinvoice
