/*
 * Fills the cash book grid from the database, keeps its running balance and writes single lines
 * back. Row 1 holds the carried balance, the stored lines follow in date order, and the last row
 * is the entry row for a new line. LoadCashBook builds this layout and ShowStoredLine adds one
 * line to it; both then call CalcBalance, which relies on the first and last rows having these
 * roles. The write functions take their values from the grid cells or the newly typed text, but
 * don't change the grid themselves.
 */
#include "cashbook/CashBookSheet.h"
#include "cashbook/CashbookForms.h"
#include "cashbook/modCashBook_Link.h"

#include "core/AppError.h"
#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <vector>

namespace cashbook {

namespace {

const QString kUnit = QStringLiteral("FrmSlip_inout");

// Record set columns of SlipListSQL.
enum Field { FCode, FDate, FType, FSub, FAcnt, FDetail, FIncome, FOutlay };

// A cell as SQL takes it: its plain value, empty = 0.
QString amountOf(const spread::Spread& sp, int col, int row) { return sp.decimal(col, row).toString(); }
// Passing through toLong lets only a number into the statement; blank or non-numeric text becomes
// 0.
QString codeOf(const spread::Spread& sp, int col, int row) { return QString::number(sp.text(col, row).trimmed().toLong()); }
QString quoted(const QString& text) { return QLatin1Char('\'') + CnvSQLData(text) + QLatin1Char('\''); }

// The order must match enum Field, since fillLine reads the record set by position.
const QString kLineColumns = QStringLiteral("code, sdate, ctype, subcode, acntname, detail, income, outlay");

// One line of a record set of kLineColumns into a grid row.
void fillLine(spread::Spread& sp, int row, const Recordset& rs, int r, const SettlementNames& names)
{
    // The type is needed twice: for its own caption, and to look up the subcode's name, which
    // depends on it.
    const int type = rs.rawValue(r, FType).toInt();
    sp.setText(SlipKey, row, rs, r, FCode);
    sp.setText(SlipDate, row, rs, r, FDate);
    sp.setText(SlipTypeCode, row, rs, r, FType);
    sp.setText(SlipType, row, GetSTLTypeName(type));
    sp.setText(SlipSubCode, row, rs, r, FSub);
    sp.setText(SlipSub, row, names.name(type, rs.rawValue(r, FSub).toLong()));
    sp.setText(SlipAcnt, row, rs, r, FAcnt);
    sp.setText(SlipDetail, row, rs, r, FDetail);
    const QString& income = rs.rawValue(r, FIncome);
    // A zero amount leaves its cell blank, which CalcBalance reads as 0. The balance column isn't
    // filled here, so the callers run CalcBalance afterwards.
    if (!IsZeroAmount(income)) {
        sp.setText(SlipIncome, row, income);
        sp.setForeColor(-1, row, kIncomeColor);
    }
    const QString& outlay = rs.rawValue(r, FOutlay);
    if (!IsZeroAmount(outlay)) sp.setText(SlipOutlay, row, outlay);
}

} // namespace

QString SlipListSQL(const SlipConditions& c)
{
    QString sql = QStringLiteral("SELECT ") + kLineColumns + QStringLiteral(" FROM cashbook WHERE sdate BETWEEN ")
        + quoted(c.from) + QStringLiteral(" AND ") + quoted(c.to);
    // An office of 0 or less means no restriction by office.
    if (c.office > 0) sql += QStringLiteral(" AND ocode = ") + QString::number(c.office);
    if (!c.account.isEmpty()) sql += QStringLiteral(" AND ") + ContainsCondition(QStringLiteral("acntname"), c.account);
    if (!c.detail.isEmpty()) sql += QStringLiteral(" AND ") + ContainsCondition(QStringLiteral("detail"), c.detail);
    if (c.kind == kSlipIncomeOnly) sql += QStringLiteral(" AND income <> 0");
    else if (c.kind == kSlipOutlayOnly) sql += QStringLiteral(" AND outlay <> 0");
    // A subcode counts only together with a type, so one given without a type is ignored.
    if (c.type > 0) {
        sql += QStringLiteral(" AND ctype = ") + QString::number(c.type);
        if (c.subcode > 0) sql += QStringLiteral(" AND subcode = ") + QString::number(c.subcode);
    }
    // The running balance follows this order; the code settles the order of lines on the same day.
    sql += QStringLiteral(" ORDER BY sdate, code");
    return sql;
}

// Returns the number of lines shown, without the carried and entry rows, or -1 when a read failed,
// with the grid left empty.
long LoadCashBook(spread::Spread& sp, const SlipConditions& c, SettlementNames& names, const QString& lastDate)
{
    sp.setMaxRows(0);
    // A period whose carried balance or lines cannot be read shows nothing:
    // balances from a wrong start would look like figures.
    bool read = false;
    const Decimal carried = GetCashBookPrevBaln(c.from, c.type, c.subcode, c.account, c.office, &read);
    if (!read) return -1;
    RecordsetPtr rs;
    const long found = GetRecordset(rs, SlipListSQL(c));
    if (found < 0) return -1;
    if (found == 0) rs.reset();
    sp.setMaxRows(1);
    sp.setText(SlipDate, 1, QString::fromUtf8(kCarriedLabel));
    sp.setText(SlipBalance, 1, carried.toString());
    sp.setLock(-1, 1, true);
    sp.setForeColor(-1, 1, kIncomeColor);

    // These are indexes into the record set, not grid rows. There may be fewer of them than
    // records found, so the grid is sized by this list and not by found.
    const std::vector<int> rows = SelectLines(rs, {FAcnt, FDetail, FType}, c.account, c.detail, names);

    // With 3 lines the grid gets 4 rows here, the lines in rows 2 to 4; AddEntryRow then appends
    // row 5.
    sp.setMaxRows(int(rows.size()) + 1);
    int row = 1;
    for (const int r : rows) fillLine(sp, ++row, *rs, r, names);
    CloseRecordset(rs);

    // Must come before CalcBalance, which leaves out the last row: without the entry row, the last
    // stored line would get no balance.
    AddEntryRow(sp, lastDate);
    CalcBalance(sp, 2);
    SetTotalFormulas(sp);
    sp.setActiveCell(SlipAcnt, sp.maxRows());
    return long(rows.size());
}

// Returns the grid row of the line, 0 when there is nothing to show or the grid lacks its carried
// and entry rows, and -1 when the read failed.
int ShowStoredLine(spread::Spread& sp, long code, SettlementNames& names)
{
    RecordsetPtr rs;
    const long found = GetRecordset(rs, QStringLiteral("SELECT ") + kLineColumns + QStringLiteral(" FROM cashbook WHERE ")
                                            + QStringLiteral("code = ") + QString::number(code));
    if (found < 0) return -1;
    if (found == 0) return 0;
    const std::vector<int> rows = SelectLines(rs, {FAcnt, FDetail, FType}, QString(), QString(), names);
    if (rows.empty() || sp.maxRows() < 2) return 0;
    // Shown where a new line goes: right above the entry row.
    const int row = sp.maxRows();
    // The grid grows first so that the entry row has room to move down. With the entry row at 5,
    // the grid becomes 6 rows, the new line takes row 5 and the entry row becomes row 6.
    sp.setMaxRows(row + 1);
    sp.insertRows(row, 1);
    fillLine(sp, row, *rs, rows.front(), names);
    CloseRecordset(rs);
    // Balances above the new line don't depend on it, so the calculation starts at its row.
    CalcBalance(sp, row);
    SetTotalFormulas(sp);
    return row;
}

// Appends a row at the bottom, so it must be called when the grid has no entry row yet.
void AddEntryRow(spread::Spread& sp, const QString& lastDate)
{
    const int row = sp.maxRows() + 1;
    sp.setMaxRows(row);
    sp.setText(SlipDate, row, lastDate);
    if (sp.maxRows() > 2) {
        // The new row takes over type and subcode, with their captions, from the line above. The
        // loop relies on these columns standing next to each other. With only the carried row
        // above, there is nothing to copy and the cash defaults below apply.
        for (int c = SlipTypeCode; c <= SlipSub; ++c) sp.setText(c, row, sp.text(c, row - 1));
    } else {
        sp.setText(SlipTypeCode, row, QStringLiteral("1"));
        sp.setText(SlipType, row, GetSTLTypeName(kCash));
        sp.setText(SlipSubCode, row, QStringLiteral("1"));
        sp.setText(SlipSub, row, GetSTLTypeName(kCash));
    }
    SetTotalFormulas(sp);
}

// Gives 0 for a row outside the grid and for one without a stored code, such as the carried row;
// DeleteEntry refuses that value.
long GetRowCode(const spread::Spread& sp, int row)
{
    if (row < 1 || row > sp.maxRows()) return 0;
    return sp.text(SlipKey, row).trimmed().toLong();
}

void SetTotalFormulas(spread::Spread& sp)
{
    if (sp.maxRows() <= 0) return;
    SetColSumFormula(sp, SlipIncome, SlipIncomeSum);
    SetColSumFormula(sp, SlipOutlay, SlipOutlaySum);
}

// Recomputes the balances from startRow down to the last stored line. Each is the balance above
// plus income minus outlay: after a carried 1000, an income of 500 gives 1500 and an outlay of 200
// then gives 1300. Call it with the first row whose amounts changed, since all balances below
// depend on it.
void CalcBalance(spread::Spread& sp, int startRow)
{
    const int last = sp.maxRows() - 1;   // the entry row keeps no balance
    // A line entered without an amount is listed with its balance blank: the
    // balance goes on from the nearest row above that shows one (the carried
    // balance at the latest), filling the blank ones on the way.
    while (startRow > 2 && startRow <= last && sp.text(SlipBalance, startRow - 1).isEmpty()) --startRow;
    // Row 1 is the starting figure and is never recomputed. A grid of only the carried and entry
    // rows has last = 1, so nothing is done.
    if (startRow < 2 || startRow > last) return;
    // Many rows are rewritten with the drawing held back, then shown at once.
    const bool hold = sp.reDraw() && last > startRow;
    // Held only if drawing was on, so a caller that already holds it back doesn't find it switched
    // on again at the end.
    if (hold) sp.setReDraw(false);
    Decimal balance;
    // One bad figure could fail on row after row; only the first error of a run is reported.
    bool reported = false;
    auto report = [&](const std::exception& e) {
        if (!reported) ReportError(e, QStringLiteral("CalcBalance"), UnitKind::Form, kUnit);
        reported = true;
    };
    try {
        balance = sp.decimal(SlipBalance, startRow - 1);
    } catch (const std::exception& e) {
        report(e);
    }
    for (int r = startRow; r <= last; ++r) {
        try {
            // If an amount can't be read, the row's balance cell stays as it was and the next row
            // goes on from the last balance computed.
            balance = balance + sp.decimal(SlipIncome, r) - sp.decimal(SlipOutlay, r);
            sp.setDecimal(SlipBalance, r, balance);
        } catch (const std::exception& e) {
            report(e);
        }
    }
    if (hold) sp.setReDraw(true);
}

// The line's code is left out of the columns, as it is known only after the insert; the balance is
// left out too, since the grid computes it. The values must stay in the order of the column list.
QString InsertLineSQL(const spread::Spread& sp, int row, long office)
{
    // Stored only while the office exists: its delete takes its lines along.
    return InsertNamingMastersSql(
        QStringLiteral("cashbook"), QStringLiteral("ocode, sdate, ctype, subcode, acntname, detail, income, outlay"),
        QString::number(office) + QStringLiteral(", ") + quoted(sp.text(SlipDate, row)) + QStringLiteral(", ")
            + codeOf(sp, SlipTypeCode, row) + QStringLiteral(", ") + codeOf(sp, SlipSubCode, row) + QStringLiteral(", ")
            + quoted(sp.text(SlipAcnt, row)) + QStringLiteral(", ") + quoted(sp.text(SlipDetail, row))
            + QStringLiteral(", ") + amountOf(sp, SlipIncome, row) + QStringLiteral(", ") + amountOf(sp, SlipOutlay, row),
        {{QStringLiteral("office"), QStringLiteral("code"), QString::number(office)}});
}

// Mode 1 checks both amounts as they stand in the row. Any other mode checks one edit, judged by
// newText and not by the cell; columns other than the two amounts pass.
bool EntryAmountsFit(const spread::Spread& sp, int row, int col, const QString& newText, int mode)
{
    if (mode == 1)
        return CheckAmountsFit({{"수입", Decimal::fromText(sp.text(SlipIncome, row))},
                                {"지출", Decimal::fromText(sp.text(SlipOutlay, row))}});
    if (col == SlipIncome) return CheckAmountFits(QStringLiteral("수입"), Decimal::fromText(newText));
    if (col == SlipOutlay) return CheckAmountFits(QStringLiteral("지출"), Decimal::fromText(newText));
    return true;
}

namespace {

// The column the edit of `col` writes with its value ("" none), as the
// update's SET list and as the condition of a row that holds it.
QString lineTerms(const spread::Spread& sp, int col, int row, const QString& newText, const QString& glue)
{
    switch (col) {
    case SlipDate: return QStringLiteral("sdate = ") + quoted(newText);
    case SlipSub:
        // One edit writes two columns here, and newText isn't used: the row's code cells must
        // already hold the new choice. With type 2 and subcode 5 this gives "ctype = 2, subcode =
        // 5" for the update, and the same joined by AND for the condition.
        return QStringLiteral("ctype = ") + codeOf(sp, SlipTypeCode, row) + glue + QStringLiteral("subcode = ")
            + codeOf(sp, SlipSubCode, row);
    case SlipAcnt: return QStringLiteral("acntname = ") + quoted(newText);
    case SlipDetail: return QStringLiteral("detail = ") + quoted(newText);
    case SlipOutlay: return QStringLiteral("outlay = ") + Decimal::fromText(newText).toString();
    case SlipIncome: return QStringLiteral("income = ") + Decimal::fromText(newText).toString();
    // An empty result marks a column that isn't stored by an edit; UpdateLine then sends no
    // statement.
    default: return QString();
    }
}

QString lineKey(long code) { return QStringLiteral("code = ") + QString::number(code); }

} // namespace

QString UpdateLineSQL(const spread::Spread& sp, long code, int col, int row, const QString& newText)
{
    const QString set = lineTerms(sp, col, row, newText, QStringLiteral(", "));
    if (set.isEmpty()) return QString();
    return QStringLiteral("UPDATE cashbook SET ") + set + QStringLiteral(" WHERE ") + lineKey(code);
}

// The row's cells are read before the unit runs, and code is filled in through RunInsertUnit. The
// grid row isn't given the code here.
UnitResult InsertLine(const spread::Spread& sp, int row, long office, long& code)
{
    // One request with its COMMIT; after a lost answer its marker tells
    // whether the server holds the line, and under which code.
    const QString sql = InsertLineSQL(sp, row, office);
    return RunInsertUnit([&] { return SQLExecuteChecked(sql); }, &code);
}

// found must not be null. It tells the caller how the update itself ended, apart from the result
// of the whole write, and stays Failed when the column has nothing to store.
UnitResult UpdateLine(const spread::Spread& sp, long code, int col, int row, const QString& newText, RowWrite* found)
{
    *found = RowWrite::Failed;
    const QString sql = UpdateLineSQL(sp, code, col, row, newText);
    if (sql.isEmpty()) return {};
    return RunWrite(
        [&] {
            *found = UpdateFoundRows(sql);
            return *found == RowWrite::Done;
        },
        RowHeld(QStringLiteral("cashbook"),
                lineKey(code) + QStringLiteral(" AND ") + lineTerms(sp, col, row, newText, QStringLiteral(" AND "))));
}

// Returns true only when this call's delete went through. gone is also set when the delete wrote
// nothing, so a caller can tell that case from a failure although both return false.
bool DeleteEntry(long code, bool* gone)
{
    if (gone) *gone = false;
    // Stops rows without a stored code, for which GetRowCode gives 0, before any statement is
    // sent.
    if (code <= 0) {
        ShowWarnMsg(QStringLiteral("코드 정의 오류입니다."));
        return false;
    }
    const UnitResult r = RunWrite(
        [code] { return SQLExecute(QStringLiteral("DELETE FROM cashbook WHERE ") + lineKey(code)) > 0; },
        RowGone(QStringLiteral("cashbook"), lineKey(code)));
    if (gone) *gone = r.committed() || r.wroteNothing();
    if (r.committed()) return true;
    TellWriteNotDone(r, CannotDeleteLineText(), QStringLiteral("자료 삭제"), true);
    return false;
}

QString CannotDeleteLineText()
{
    return QStringLiteral("자료를 삭제 할 수 없습니다.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
}

} // namespace cashbook
