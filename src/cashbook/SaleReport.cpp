/*
 * Builds the sales statement for the chosen grouping, runs it and fills a grid with its rows, a
 * total row and sub-totals. FillSaleReport joins the steps: SaleReportSQL makes the query and
 * FillSaleReportFrom writes the record set it returns. The same conditions must serve both,
 * because the grouping decides which columns the query has and the returns choice decides the
 * sign. InitSaleReportSheet sets up the columns and has to run before the first fill.
 */
#include "cashbook/SaleReport.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Decimal.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

namespace cashbook {

namespace {

const long kTotalColor = RGBWin(224, 240, 224);

// The text of a number turned by the sign; the record set's decimal text
// stays as it is for s = 1.
QString signed_(const QString& text, int s)
{
    if (s > 0) return text;
    // A returned quantity of "-3" becomes "3".
    return (-Decimal::fromText(text)).toString();
}

QString quotedText(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// The record set's columns this report reads, by name; -1 for a missing one.
struct Fields {
    // Looks the columns up once, so the fill works by index. Detail rows carry the plain names
    // (qnt, amount), grouped rows the sums (sumqnt, sumamt); the second name is tried when the
    // first is missing. A field that is in neither, such as cnt in the detail, stays -1 and must
    // be checked before use.
    explicit Fields(const Recordset& rs)
    {
        auto at = [&](const char* a, const char* b = nullptr) {
            const int i = rs.columnIndex(QString::fromLatin1(a));
            return i >= 0 || !b ? i : rs.columnIndex(QString::fromLatin1(b));
        };
        date = at("dealdate");
        cust = at("ccode");
        name = at("compname");
        pname = at("pname");
        unit = at("unit");
        qty = at("qnt", "sumqnt");
        price = at("price");
        amount = at("amount", "sumamt");
        tax = at("tax", "sumtax");
        total = at("total", "sumtot");
        cnt = at("cnt");
    }
    int date, cust, name, pname, unit, qty, price, amount, tax, total, cnt;
};

} // namespace

int StoredSaleGrouping()
{
    // Accepts exactly one digit from 0 to 3. An empty setting, "7" or "12" falls back to the
    // detail.
    const QString v = cfg::Get(QString::fromUtf8(cfg::kSaleReportGrouping)).trimmed();
    if (v.size() == 1 && v[0] >= QLatin1Char('0') && v[0] <= QLatin1Char('3')) return v.toInt();
    return kSaleDetail;
}

void SaveSaleGrouping(int grouping)
{
    cfg::Save(QString::fromUtf8(cfg::kSaleReportGrouping), QString::number(grouping));
}

// Returns are lines with a negative quantity; a list of returns alone is turned round to show
// positive figures. In a mixed list they stay negative and reduce the totals.
int SaleSign(int returns) { return returns == kReturnsOnly ? -1 : 1; }

// Puts the statement together from a column list, a grouping and an order. Each order starts with
// the date, which keeps the rows of a day together for the merged cells and the sub-totals. The
// joins are inner ones, so a statement whose customer code has no customer row does not appear.
QString SaleReportSQL(const SaleReportConditions& c)
{
    const QString sums = QStringLiteral(", SUM(d.qnt) AS sumqnt, SUM(d.tax) AS sumtax")
        + QStringLiteral(", SUM(d.amount) AS sumamt, SUM(d.tax + d.amount) AS sumtot");
    QString columns, groupBy, orderBy;
    switch (c.grouping) {
    case kSaleByCustomer:
        // The product name of the group's first statement's first line, read
        // with the group instead of one look-up per row.
        columns = QStringLiteral("m.dealdate, m.ccode, c.compalias, c.compname, MIN(m.code) AS mincode, COUNT(*) AS cnt") + sums
            + QStringLiteral(", (SELECT x.pname FROM sale_d AS x WHERE x.code = MIN(m.code) ORDER BY x.seq LIMIT 1) AS pname");
        groupBy = QStringLiteral("m.dealdate, c.compalias, c.compname, m.ccode");
        orderBy = QStringLiteral("m.dealdate, c.compalias, c.compname, m.ccode");
        break;
    case kSaleByProduct:
        columns = QStringLiteral("m.dealdate, d.pname, d.unit, COUNT(*) AS cnt") + sums;
        groupBy = QStringLiteral("m.dealdate, d.pname, d.unit");
        orderBy = QStringLiteral("m.dealdate, d.pname");
        break;
    case kSaleByCustomerProduct:
        columns = QStringLiteral("m.dealdate, m.ccode, c.compalias, c.compname") + QStringLiteral(", d.pname, d.unit, COUNT(*) AS cnt")
            + sums;
        groupBy = QStringLiteral("m.dealdate, m.ccode, c.compalias, c.compname, d.pname, d.unit");
        orderBy = QStringLiteral("m.dealdate, c.compalias, c.compname, m.ccode, d.pname");
        break;
    default:
        columns = QStringLiteral("m.dealdate, m.ccode, c.compalias, c.compname, d.pname")
            + QStringLiteral(",d.unit, d.qnt, d.price, d.tax, d.amount, d.tax + d.amount AS total");
        // groupBy stays empty here, which leaves out the GROUP BY below and gives one row per
        // line, in the order of the statement.
        orderBy = QStringLiteral("m.dealdate, c.compalias, c.compname, m.ccode, m.code, d.seq");
        break;
    }
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM sale_m AS m, sale_d AS d, customer AS c")
        + QStringLiteral(" WHERE m.code = d.code AND m.ccode = c.code")
        + QStringLiteral(" AND m.dealdate BETWEEN ") + quotedText(c.from) + QStringLiteral(" AND ") + quotedText(c.to);
    if (!c.custCode.isEmpty()) sql += QStringLiteral(" AND m.ccode = ") + quotedText(c.custCode);
    // An office of 0 or less means every office.
    if (c.office > 0) sql += QStringLiteral(" AND m.ocode = ") + QString::number(c.office);
    if (!c.product.isEmpty()) sql += QStringLiteral(" AND d.pname = ") + quotedText(c.product);
    // A line with quantity 0 counts as a sale, so each line falls on exactly one side.
    if (c.returns == kNoReturns) sql += QStringLiteral(" AND d.qnt >= 0");
    else if (c.returns == kReturnsOnly) sql += QStringLiteral(" AND d.qnt < 0");
    if (!groupBy.isEmpty()) sql += QStringLiteral(" GROUP BY ") + groupBy;
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

QString SaleReportTitle(int returns, const QString& caption)
{
    if (returns == kNoReturns) return caption + QStringLiteral(" (반품제외)");
    if (returns == kReturnsOnly) return QStringLiteral("반품 내역서");
    return caption;
}

// Sets headings, widths, merging and number formats. The number columns take their decimals from
// the global settings at the time of the call, so a later change of those needs this to run again.
void InitSaleReportSheet(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, false, true, true);
    sp.setMaxCols(SaleColCount);
    sp.setRowHeadersShow(false);
    const char* const headers[] = {"일자", "ccode", "거래처", "상  품  명", "단위", "수량", "단  가", "공급가액", "부가세", "합계액"};
    // The amounts hold fifteen digits whole; the customer's name gives up what they take.
    const double widths[] = {10, 8, 20, 35.85, 4.5, 6.37, 9, 17.5, 17.5, 17.5};
    for (int c = 1; c <= SaleColCount; ++c) {
        // Grid columns count from 1 and row 0 is the heading, while both arrays count from 0. They
        // need one entry per column, in the order of the column constants.
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    // Hidden but filled: the code tells apart customers of the same name, and the detail passes
    // this column to InsertSubTotal.
    sp.setColHidden(SaleCust, true);
    sp.setColMergeMode(SaleDate, spread::MergeAlways);
    sp.setColMergeMode(SaleCust, spread::MergeRestricted);
    sp.setColMergeMode(SaleCustName, spread::MergeRestricted);
    SetSpreadNumCol(sp, SaleQty, g_nDecQty, true, -1, true, false);
    SetSpreadNumCol(sp, SalePrice, g_nDecPrice, true, -1, true, false);
    for (int c : {SaleAmount, SaleTax, SaleTotal}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true, false);
}

// Answers the row count, or -1 on failure, in which case the sheet keeps its former contents. A
// result without rows empties it instead. The record set is closed on both paths.
long FillSaleReport(spread::Spread& sp, const SaleReportConditions& c, int activeRow)
{
    RecordsetPtr rs;
    const long n = GetRecordset(rs, SaleReportSQL(c));
    if (n < 0 || !rs) {
        CloseRecordset(rs);
        return -1;
    }
    FillSaleReportFrom(sp, rs, c, activeRow);
    CloseRecordset(rs);
    return n;
}

void FillSaleReportFrom(spread::Spread& sp, const RecordsetPtr& rs, const SaleReportConditions& c, int activeRow)
{
    const int n = rs ? rs->RecordCount() : 0;
    // Sized to the data first, which also drops the total and sub-total rows beyond it from an
    // earlier fill. Without records it stops at an empty sheet with no total row.
    sp.setMaxRows(n);
    if (n == 0) return;
    const Fields f(*rs);
    const int s = SaleSign(c.returns);
    const QString blank = QStringLiteral(" ");
    const QString allCustomers = c.custText.isEmpty() ? QStringLiteral("전체") : c.custText;
    // The record set's texts go into the cells without copies of their own,
    // a column at a time (record r is row r + 1).
    auto column = [&](int col, int field) {
        // A missing field blanks the whole column, so that texts of an earlier fill do not remain.
        if (field >= 0) sp.setColumn(col, 1, *rs, field);
        else
            for (int row = 1; row <= n; ++row) sp.setText(col, row, QString());
    };
    // Unturned figures are copied as a column; turned ones go cell by cell, as each text has to be
    // negated.
    auto numbers = [&](int col, int field) {
        if (s > 0) column(col, field);
        else
            for (int r = 0; r < n; ++r) sp.setText(col, r + 1, signed_(field >= 0 ? rs->rawValue(r, field) : QString(), s));
    };

    column(SaleDate, f.date);
    // Product rows span customers and have no customer fields, so the name shows the customer
    // searched for, or the word for all.
    if (c.grouping == kSaleByProduct) {
        for (int row = 1; row <= n; ++row) {
            sp.setText(SaleCust, row, blank);
            sp.setText(SaleCustName, row, allCustomers);
        }
    } else {
        column(SaleCust, f.cust);
        column(SaleCustName, f.name);
    }
    column(SaleProduct, f.pname);
    if (c.grouping == kSaleByCustomer) {
        // A customer of several products: the first and the count of the rest.
        for (int r = 0; f.cnt >= 0 && r < n; ++r) {
            // COUNT(*) counts lines: with 3 lines the cell reads the first product, then "외 2건".
            // Rows with a single line keep the plain name written above.
            const long cnt = rs->view(r, f.cnt).toLong();
            if (cnt > 1)
                sp.setText(SaleProduct, r + 1, (f.pname >= 0 ? rs->rawValue(r, f.pname) : QString()) + QStringLiteral(" 외 ")
                                                   + QString::number(cnt - 1) + QStringLiteral("건"));
        }
    } else {
        column(SaleUnit, f.unit);
    }
    numbers(SaleQty, f.qty);
    // Grouped rows have no price, as their lines may differ in it.
    if (c.grouping == kSaleDetail) column(SalePrice, f.price);
    numbers(SaleAmount, f.amount);
    numbers(SaleTax, f.tax);
    numbers(SaleTotal, f.total);

    // A row outside the new data, such as 12 when there are 8, falls back to the first.
    const int cursorRow = activeRow >= 1 && activeRow <= n ? activeRow : 1;
    sp.setActiveCell(SaleProduct, cursorRow);

    // The order matters from here: the total row, its formulas, their values, and only then the
    // sub-totals. The price has no total, since a sum of unit prices means nothing.
    AddTotalRow(sp, SaleDate, true, QStringLiteral("[합 계]"), kTotalColor);
    for (int col : {SaleQty, SaleAmount, SaleTax, SaleTotal}) SetTotalFormula(sp, col);
    // The sub-totals keep the total row's values, not its formulas: compute
    // them now, also while the grid does not draw.
    if (!sp.reDraw()) sp.recalc();
    // The detail breaks by customer code and labels the row in the product column; the grouped
    // forms break by date and label it in the customer name column.
    const bool detail = c.grouping == kSaleDetail;
    InsertSubTotal(sp, detail ? SaleCust : SaleDate, {SaleQty, SaleAmount, SaleTax, SaleTotal}, 3,
                   detail ? SaleProduct : SaleCustName, 0, 1, true, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0,
                   false, 0);
    // The cursor stays on the row number it was given.
    sp.setActiveCell(SaleProduct, cursorRow);
}

} // namespace cashbook
