/*
 * Lists the invoices one office issued through the service, and deletes one of them.
 * InitManageSheet lays out the columns once, then FillManageList runs the text from ManageListSQL
 * and writes records, total and sub-totals into the grid. ManageRowIdx turns a grid row back into
 * the service's idx, which DeletePublished needs. The delete spans two databases: the row goes
 * from the service first, then the invoices pointing at it are unmarked in the main one.
 */
#include "etax/ETaxManageLogic.h"

#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QVector>

namespace etax {

namespace {

const long kTotalColor = RGBWin(224, 240, 224);
const long kBlue = RGBWin(0, 0, 255);
const long kRed = RGBWin(255, 0, 0);
const long kBlack = RGBWin(0, 0, 0);

// Record set columns of ManageListSQL.
enum Field {
    // The order is that of the SELECT list in ManageListSQL, since values are read by position:
    // offerPrice is the sixteenth column and FOffer is 15. A column added in one place must be
    // added at the same place in the other.
    FYear, FMonth, FDay, FSerial, FCompNum, FCompName,
    FItem1, FStd1, FCnt1, FItem2, FStd2, FCnt2, FItem3, FStd3, FCnt3,
    FOffer, FVat, FTotal, FAdmission, FIdx, FRecv
};

// Falls back to the main database's quoting when no service object exists, so the statement can
// still be built.
QString quoted(const QString& s) { return g_oETaxDB ? g_oETaxDB->CnvSQLData_ETAX(s) : CnvSQLData(s); }

// "item(standard)" of the three lines, the later ones only when they hold an item.
QString itemsText(const Recordset& rs, int r)
{
    QString s = AddParen(rs.rawValue(r, FItem1), rs.rawValue(r, FStd1));
    for (const auto& [item, std] : {std::pair{FItem2, FStd2}, std::pair{FItem3, FStd3}})
        if (!rs.rawValue(r, item).isEmpty()) s += QStringLiteral(", ") + AddParen(rs.rawValue(r, item), rs.rawValue(r, std));
    return s;
}

// The text and colour start as a black "?", which stays for an empty or unknown admission value.
// The raw value is kept apart in the hidden MngAdmission column.
void putState(spread::Spread& sp, int row, const QString& admission)
{
    QString text = QStringLiteral("?");
    long color = kBlack;
    if (admission == QLatin1String("1")) text = QStringLiteral("비승인");
    else if (admission == QLatin1String("2")) text = QStringLiteral("승인"), color = kBlue;
    else if (admission == QLatin1String("3")) text = QStringLiteral("반송"), color = kRed;
    sp.setText(MngState, row, text);
    sp.setForeColor(MngState, row, color);
}

void putRecv(spread::Spread& sp, int row, const QString& recved)
{
    QString text = QStringLiteral("?");
    long color = kBlack;
    if (recved == QLatin1String("0")) text = QStringLiteral("청구"), color = kBlue;
    else if (recved == QLatin1String("1")) text = QStringLiteral("영수");
    sp.setText(MngRecv, row, text);
    sp.setForeColor(MngRecv, row, color);
}

} // namespace

QString ManageListSQL(const ManageQuery& q)
{
    // The three date columns are joined and compared as text, not as dates. The range follows the
    // calendar only when both limits and the stored parts are zero-padded alike: as text,
    // "2024-9-01" sorts after "2024-10-01".
    QString sql = QStringLiteral("SELECT year, month, day, serialNum, companyNum, companyName")
        + QStringLiteral(", item_1, standard_1, cnt_1, item_2, standard_2, cnt_2, item_3, standard_3, cnt_3")
        + QStringLiteral(", offerPrice, billPrice, totalPrice, admission, idx, irecved")
        + QStringLiteral(" FROM bill_publish")
        + QStringLiteral(" WHERE CONCAT_WS('-',`year`,`month`,`day`) BETWEEN '") + quoted(q.from) + QStringLiteral("' AND '")
        + quoted(q.to) + QLatin1Char('\'');
    if (q.admission > 0) sql += QStringLiteral(" AND admission = ") + QString::number(q.admission);
    if (!q.buyerNumber.isEmpty()) sql += QStringLiteral(" AND companyNum = '") + quoted(q.buyerNumber) + QLatin1Char('\'');
    sql += QStringLiteral(" AND from_companynum = '") + quoted(q.officeNumber) + QLatin1Char('\'');
    // Sorting by date first keeps the rows of one day together, as the merged date cells and the
    // sub-total per day need; idx last makes the order of equal rows fixed.
    sql += QStringLiteral(" ORDER BY year, month, day, companyName, companyNum, idx");
    return sql;
}

void InitManageSheet(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, false, true, true);
    sp.setMaxCols(MngColCount);
    // Headers and widths are matched to ManageCol by position, entry c - 1 for column c, so both
    // arrays need one entry per column in the enum's order.
    const char* headers[] = {"발행일자", "회사명", "사업자번호", "거래내용", "수량", "매수", "공급가액",
                             "부가세", "합계금액", "상태", "구분", "실승인값", "ROWKEY"};
    // Amounts of fifteen digits show whole.
    const double widths[] = {10, 22, 11.5, 16.5, 4.12, 4.25, 17.5, 17.5, 17.5, 5.62, 4, 8, 13};
    sp.setColWidth(0, 3.37);
    for (int c = 1; c <= MngColCount; ++c) {
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColHidden(MngAdmission, true);
    sp.setColHidden(MngRowKey, true);
    sp.setColMergeMode(MngDate, spread::MergeAlways);
    sp.setColMergeMode(MngCompName, spread::MergeRestricted);
    sp.setColMergeMode(MngCompNum, spread::MergeRestricted);
    SetSpreadNumCol(sp, MngQty, g_nDecQty, true, -1, true);
    SetSpreadNumCol(sp, MngSheets, 0, true, -1, true);
    for (int c : {MngOffer, MngVat, MngTotal}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
}

long FillManageList(spread::Spread& sp, const ManageQuery& q, int rememberedRow)
{
    // Cleared before the query, so a failed or empty one leaves an empty list and not the previous
    // rows.
    sp.setMaxRows(0);
    RecordsetPtr rs;
    long n = g_oETaxDB ? g_oETaxDB->GetRecordset_ETAX(rs, ManageListSQL(q)) : 0;
    if (n <= 0 || !rs) {
        CloseRecordset(rs);
        return 0;
    }
    // From here n is the number of records held, which sizes the sheet and bounds the loop; the
    // total rows added later are not part of the answer.
    n = rs->RecordCount();
    sp.setMaxRows(int(n));
    for (int r = 0; r < n; ++r) {
        // Records count from 0 and sheet rows from 1, row 0 being the header.
        const int row = r + 1;
        sp.setText(MngDate, row,
                   rs->rawValue(r, FYear) + QLatin1Char('-') + rs->rawValue(r, FMonth) + QLatin1Char('-') + rs->rawValue(r, FDay));
        sp.setText(MngCompName, row, *rs, r, FCompName);
        sp.setText(MngCompNum, row, *rs, r, FCompNum);
        sp.setText(MngItems, row, itemsText(*rs, r));
        // Adds the quantities of the three item lines in decimal, so fractions are not rounded as
        // binary floating point would. Lines of 1.5, 2 and 0.25 give 3.75.
        DecimalSum qty;
        for (int f : {FCnt1, FCnt2, FCnt3}) qty += Decimal::fromText(rs->rawValue(r, f));
        sp.setText(MngQty, row, qty.toString());
        // One sheet per invoice, so the totals of this column count invoices.
        sp.setText(MngSheets, row, QStringLiteral("1"));
        sp.setText(MngOffer, row, *rs, r, FOffer);
        sp.setText(MngVat, row, *rs, r, FVat);
        sp.setText(MngTotal, row, *rs, r, FTotal);
        putState(sp, row, rs->rawValue(r, FAdmission));
        putRecv(sp, row, rs->rawValue(r, FRecv));
        sp.setText(MngAdmission, row, *rs, r, FAdmission);
        sp.setText(MngRowKey, row, *rs, r, FIdx);
    }
    CloseRecordset(rs);

    // Checked against n while the sheet holds data rows only. With five invoices, a remembered row
    // 4 is kept, while 0 or 7 becomes row 1.
    sp.setActiveCell(MngCompName, rememberedRow < 1 || rememberedRow > n ? 1 : rememberedRow);
    AddTotalRow(sp, MngDate, true, QStringLiteral("[합 계]"), kTotalColor);
    for (int c : {MngQty, MngSheets, MngOffer, MngVat, MngTotal}) SetTotalFormula(sp, c);
    // The sub-totals copy the total row's values: compute them now, also
    // while the grid does not draw.
    if (!sp.reDraw()) sp.recalc();
    InsertSubTotal(sp, MngDate, {MngQty, MngSheets, MngOffer, MngVat, MngTotal}, 4, MngCompName, 0, 1, true, 0, false, 0,
                   true, 0, true, 0, QStringLiteral("[소 계]"), 0, false, 0);
    return n;
}

// Accepts at most nine digits, so the largest key, 999999999, fits a 32-bit long. Each character
// is checked because toLong alone would also take a sign or surrounding blanks. Callers can treat
// 0 as "no invoice", since DeletePublished deletes nothing for it.
long ManageRowIdx(const spread::Spread& sp, int row)
{
    if (row < 1 || row > sp.maxRows()) return 0;
    const QString key = sp.text(MngRowKey, row);
    if (key.isEmpty() || key.size() > 9) return 0;
    for (const QChar ch : key)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 0;
    return key.toLong();
}

namespace {

// Whether the service holds no issued row idx (false also when that cannot be read).
bool publishedGone(long idx)
{
    cMySQL* service = g_oETaxDB ? g_oETaxDB->connection() : nullptr;
    if (!service) return false;
    // RowGone yields a question that is asked at once here. An unanswered one counts as "not
    // gone", so marks are not cleared on a guess.
    return RowGone(QStringLiteral("bill_publish"), QStringLiteral("idx = ") + QString::number(idx), service)().value_or(false);
}

// Every invoice that pointed at the issued row idx becomes not e-issued
// again (a failure told here). Each takes a new revision: a window that
// loaded it before writes nothing more into it unseen. A lost answer is
// settled by whether an invoice still points at the row.
void clearMarks(long idx)
{
    // The same condition selects the invoices to unmark and settles a lost answer: once the UPDATE
    // went through, no row matches it any more.
    const QString marked = QStringLiteral("etax = ") + QString::number(idx);
    long rows = 0;
    const UnitResult unmark = RunWrite(
        [&] {
            return SQLExecuteChecked(QStringLiteral(" UPDATE taxlist_m") + QStringLiteral(" SET etax = 0, rev = rev + 1")
                                         + QStringLiteral(" WHERE ") + marked,
                                     &rows);
        },
        RowGone(QStringLiteral("taxlist_m"), marked));
    if (!unmark.committed())
        TellWriteNotDone(unmark, QStringLiteral("전자계산서는 삭제했으나, 계산서의 전자발행 표시를 지우지 못했습니다."),
                         QStringLiteral("전자발행 표시 삭제"), true);
}

} // namespace

// Runs the service delete before touching the main database, because the two writes are separate:
// a delete that fails while the row still exists must leave the invoices marked as issued.
ManageDelete DeletePublished(long idx, const QString& officeNumber, UnitResult* outcome)
{
    UnitResult r;
    if (idx > 0 && g_oETaxDB) {
        // The office number is part of the condition, so an idx that belongs to another office
        // matches nothing.
        const QString row = QStringLiteral("idx = ") + QString::number(idx) + QStringLiteral(" AND from_companynum = '")
            + g_oETaxDB->CnvSQLData_ETAX(officeNumber) + QLatin1Char('\'');
        r = g_oETaxDB->WriteSettled_ETAX(QStringLiteral("DELETE FROM bill_publish WHERE ") + row, QStringLiteral("bill_publish"), row,
                                         true);
    }
    // Handed out before the marks are cleared, so it tells of the service delete alone.
    if (outcome) *outcome = r;
    if (!r.committed()) {
        // A row found gone (an earlier try whose outcome was unknown went
        // through, another user deleted it) leaves no invoice to point at it.
        if (idx > 0 && !r.connectionLost && r.errNo == 0 && publishedGone(idx)) clearMarks(idx);
        return ManageDelete::NotDeleted;
    }
    clearMarks(idx);
    return ManageDelete::Deleted;
}

} // namespace etax
