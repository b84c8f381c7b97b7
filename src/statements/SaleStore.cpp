/*
 * Turns statement values into SQL for sale_m and sale_d and reads the stored rows back into plain
 * structs. A new statement goes in header first, because the line insert names the sale_m row of
 * its code and adds nothing without it. For changes to a stored statement it only supplies parts:
 * column and literal pairs, the master rows they refer to, and a callback that works out the
 * balance. Amounts are checked before they are put into SQL, so a refused one sends no statement
 * from here.
 */
#include "statements/SaleStore.h"

#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentParts.h"

namespace statements {

namespace {

// Adds the outer quotes itself, so SQL built with it must not put quotes around the result.
QString q(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }
QString n(Decimal d) { return d.toString(); }

} // namespace

QString SaleCodePrefix(const QString& dealdate, const QString& userCode)
{
    return documents::DocumentCodePrefix(dealdate, userCode);
}

QString InsertSaleHeader(const QString& prefix, const SaleHeader& h, bool* told)
{
    if (told) *told = false;
    if (!CheckAmountsFit({{"전미수", h.prebaln}, {"미수금", h.curbaln}})) {
        if (told) *told = true;
        return QString();
    }
    // Stored only while its office and customer exist (core/db/MasterRefs.h).
    const QList<MasterRef> refs = {{QStringLiteral("office"), QStringLiteral("code"), QString::number(h.ocode)},
                                   {QStringLiteral("customer"), QStringLiteral("code"), q(h.ccode)}};
    return documents::InsertDocumentHeader(
        QStringLiteral("sale_m"), prefix,
        [&](const QString& c) {
            // All values go through one arg call, which fills the markers in a single pass. With
            // chained calls, a remark containing "%7" would itself be taken for a marker.
            return InsertNamingMastersSql(
                QStringLiteral("sale_m"), QStringLiteral("code, ocode, ccode, dealdate, taxlistno, bigo, prebaln, curbaln"),
                QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8")
                    .arg(q(c), QString::number(h.ocode), q(h.ccode), q(h.dealdate), q(h.taxlistno), q(h.bigo),
                         n(h.prebaln), n(h.curbaln)),
                refs);
        },
        told);
}

bool SaleLineFits(const SaleLine& l)
{
    return CheckAmountsFit({{"수량", l.qnt}, {"단가", l.price}, {"금액", l.amount}, {"세액", l.tax}});
}

// Leaves out code and seq, which identify the row, and dc, which a save of these columns therefore
// does not touch. No range check happens here; SaleLineFits does that.
documents::ColumnValues SaleLineValues(const SaleLine& l)
{
    return {{QStringLiteral("pname"), q(l.pname)}, {QStringLiteral("unit"), q(l.unit)}, {QStringLiteral("qnt"), n(l.qnt)},
            {QStringLiteral("price"), n(l.price)}, {QStringLiteral("amount"), n(l.amount)}, {QStringLiteral("tax"), n(l.tax)}};
}

RowWrite InsertSaleLine(const QString& code, const SaleLine& l)
{
    if (!SaleLineFits(l)) return RowWrite::Refused;
    // A statement another user has deleted takes no line.
    long rows = 0;
    if (!SQLExecuteChecked(InsertNamingMastersSql(
                               QStringLiteral("sale_d"), QStringLiteral("code, seq, pname, unit, qnt, price, amount, tax, dc"),
                               QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, 0")
                                   .arg(q(code), QString::number(l.seq), q(l.pname), q(l.unit), n(l.qnt), n(l.price),
                                        n(l.amount), n(l.tax)),
                               {{QStringLiteral("sale_m"), QStringLiteral("code"), q(code)}}),
                           &rows))
        return RowWrite::Failed;
    // The SQL ran, so zero rows means the sale_m row it names was not found, which the caller can
    // tell apart from a failed query.
    return rows > 0 ? RowWrite::Done : RowWrite::Gone;
}

// The quoted flag also decides which master is noted: ccode is recognised only as quoted text and
// ocode only as a number. With the wrong flag the column would be written without its reference.
// On a refusal neither list has been changed.
bool SaleHeaderValue(const QString& column, const QString& value, bool quoted, documents::ColumnValues& values,
                     QList<MasterRef>& refs)
{
    QString literal;
    if (quoted) {
        literal = q(value);
        if (column == QStringLiteral("ccode")) refs << MasterRef{QStringLiteral("customer"), QStringLiteral("code"), literal};
    } else {
        // The balances are the user's: a refusal is told by the field's name.
        const bool prebaln = column == QStringLiteral("prebaln");
        if (prebaln || column == QStringLiteral("curbaln")) {
            const std::optional<Decimal> d = AmountForField(value, prebaln ? QStringLiteral("전미수") : QStringLiteral("미수금"));
            if (!d) return false;
            literal = n(*d);
        } else {
            literal = n(Decimal::forField(value, column));
        }
        if (column == QStringLiteral("ocode")) refs << MasterRef{QStringLiteral("office"), QStringLiteral("code"), literal};
    }
    values << qMakePair(column, literal);
    return true;
}

// The result is called later, so balance must still point to a live object then. It answers
// nullopt to refuse, an empty string when the header needs no new figure, and otherwise the
// assignment: a prebaln of 1000 with lines totalling 550 gives "curbaln = 1550".
documents::StoredDocument::Figures StatementFigures(std::function<bool()> balanceFollowsLines, std::optional<Decimal>* balance)
{
    return [follows = std::move(balanceFollowsLines), balance](const Recordset& header, const documents::LineSums*,
                                                              const documents::LineSums& sums) -> std::optional<QString> {
        // Cleared first, so a refusal or a balance that does not follow the lines leaves no figure
        // from an earlier call.
        if (balance) balance->reset();
        const std::optional<Decimal> total = sums.total();
        if (!total) {
            ShowInfoMsg(AmountTooLargeText(QStringLiteral("합계금액")));
            return std::nullopt;
        }
        if (!follows || !follows()) return QString();
        DecimalSum sum;
        sum += Decimal::fromText(header[QStringLiteral("prebaln")]);
        sum += *total;
        // Two amounts that fit can still add up to one that does not: 999999999999999 plus 1 has
        // 16 digits and is refused. fitsDecimal is asked before value is used.
        if (!sum.fitsDecimal() || !AmountFits(sum.value())) {
            ShowInfoMsg(AmountTooLargeText(QStringLiteral("미수금")));
            return std::nullopt;
        }
        if (balance) *balance = sum.value();
        return QStringLiteral("curbaln = ") + n(sum.value());
    };
}

bool ReadSaleHeader(const QString& code, SaleHeader& h)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT * FROM sale_m WHERE code = ") + q(code));
    if (!rs || rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
    // A reference into the record set, so every field is copied out before it is closed.
    const Recordset& r = *rs;
    h.code = r[QStringLiteral("code")];
    h.ocode = long(LeadingNumber(r[QStringLiteral("ocode")]));
    h.ccode = r[QStringLiteral("ccode")];
    h.dealdate = r[QStringLiteral("dealdate")];
    h.taxlistno = r[QStringLiteral("taxlistno")];
    h.bigo = r[QStringLiteral("bigo")];
    h.prebaln = Decimal::fromText(r[QStringLiteral("prebaln")]);
    h.curbaln = Decimal::fromText(r[QStringLiteral("curbaln")]);
    CloseRecordset(rs);
    return true;
}

// An empty result has two meanings, so a caller must look at ReadDB().err_no() before treating the
// statement as one without lines.
std::vector<SaleLine> ReadSaleLines(const QString& code)
{
    return documents::ReadDocumentLines<SaleLine>(QStringLiteral("sale_d"), code);
}

// The join yields one row per line, which the grouping folds together: lines of 1000+100 and
// 500+50 give cnt 2 and sumamt 1650. The list window finds its columns by these names. A single
// date given alone does not limit the period.
QString SaleListSql(const QString& from, const QString& to, const QString& ccode, long ocode)
{
    QString sql = QStringLiteral(
        "SELECT m.code, m.dealdate, c.compname, COUNT(*) AS cnt, SUM(d.amount+d.tax) AS sumamt"
        " FROM sale_m AS m, sale_d AS d, customer AS c"
        " WHERE m.code = d.code AND m.ccode = c.code");
    if (!from.isEmpty() && !to.isEmpty())
        sql += QStringLiteral(" AND m.dealdate BETWEEN %1 AND %2").arg(q(from), q(to));
    if (!ccode.isEmpty()) sql += QStringLiteral(" AND m.ccode = ") + q(ccode);
    if (ocode > 0) sql += QStringLiteral(" AND m.ocode = ") + QString::number(ocode);
    sql += QStringLiteral(" GROUP BY m.code, m.dealdate, c.compname ORDER BY m.dealdate, c.compname, m.code");
    return sql;
}

} // namespace statements
