#include "statements/SaleStore.h"

#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"

namespace statements {

namespace {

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
            return InsertNamingMastersSql(
                QStringLiteral("sale_m"), QStringLiteral("code, ocode, ccode, dealdate, taxlistno, bigo, prebaln, curbaln"),
                QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8")
                    .arg(q(c), QString::number(h.ocode), q(h.ccode), q(h.dealdate), q(h.taxlistno), q(h.bigo),
                         n(h.prebaln), n(h.curbaln)),
                refs);
        },
        told);
}

namespace {

QList<QPair<QString, QString>> lineValues(const SaleLine& l)
{
    return {{QStringLiteral("pname"), q(l.pname)}, {QStringLiteral("unit"), q(l.unit)}, {QStringLiteral("qnt"), n(l.qnt)},
            {QStringLiteral("price"), n(l.price)}, {QStringLiteral("amount"), n(l.amount)}, {QStringLiteral("tax"), n(l.tax)}};
}

} // namespace

bool SaleLineFits(const SaleLine& l)
{
    return CheckAmountsFit({{"수량", l.qnt}, {"단가", l.price}, {"금액", l.amount}, {"세액", l.tax}});
}

RowWrite InsertSaleLine(const QString& code, const SaleLine& l)
{
    if (!SaleLineFits(l)) return RowWrite::Refused;
    // A statement another user has deleted takes no line.
    const bool ok = documents::InsertLineOnce(
        InsertNamingMastersSql(QStringLiteral("sale_d"), QStringLiteral("code, seq, pname, unit, qnt, price, amount, tax, dc"),
                               QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, 0")
                                   .arg(q(code), QString::number(l.seq), q(l.pname), q(l.unit), n(l.qnt), n(l.price),
                                        n(l.amount), n(l.tax)),
                               {{QStringLiteral("sale_m"), QStringLiteral("code"), q(code)}}),
        [&] { return SaleLineHolds(code, l); });
    if (!ok) return RowWrite::Failed;
    if (WriteDB().affected_rows() > 0) return RowWrite::Done;
    // Nothing inserted: the statement is gone, unless the line was found as
    // this window's own from an earlier try.
    return SaleLineHolds(code, l) == std::optional<bool>(true) ? RowWrite::Done : RowWrite::Gone;
}

std::optional<bool> SaleLineHolds(const QString& code, const SaleLine& l)
{
    return documents::LineHolds(QStringLiteral("sale_d"), QStringLiteral("code"), code, l.seq, lineValues(l));
}

RowWrite UpdateSaleLine(const QString& code, const SaleLine& l, long lineCount)
{
    if (!SaleLineFits(l)) return RowWrite::Refused;
    return UpdateFoundRows(
        QStringLiteral("UPDATE sale_d SET pname = %1, unit = %2, qnt = %3, price = %4, amount = %5, tax = %6 "
                       "WHERE code = %7 AND seq = %8")
            .arg(q(l.pname), q(l.unit), n(l.qnt), n(l.price), n(l.amount), n(l.tax), q(code), QString::number(l.seq))
        + documents::LineCountCondition(QStringLiteral("sale_d"), QStringLiteral("code"), q(code), lineCount));
}

RowWrite UpdateSaleText(const QString& code, const QString& column, const QString& value)
{
    QList<MasterRef> refs;
    if (column == QStringLiteral("ccode")) refs = {{QStringLiteral("customer"), QStringLiteral("code"), q(value)}};
    return UpdateFoundRows(QStringLiteral("UPDATE sale_m SET %1 = %2 WHERE code = %3").arg(column, q(value), q(code))
                           + MastersExistCondition(refs));
}

RowWrite UpdateSaleNumber(const QString& code, const QString& column, Decimal value)
{
    QList<MasterRef> refs;
    if (column == QStringLiteral("ocode")) refs = {{QStringLiteral("office"), QStringLiteral("code"), n(value)}};
    else if (column == QStringLiteral("prebaln") && !CheckAmountFits(QStringLiteral("전미수"), value)) return RowWrite::Refused;
    else if (column == QStringLiteral("curbaln") && !CheckAmountFits(QStringLiteral("미수금"), value)) return RowWrite::Refused;
    return UpdateFoundRows(QStringLiteral("UPDATE sale_m SET %1 = %2 WHERE code = %3").arg(column, n(value), q(code))
                           + MastersExistCondition(refs));
}

long DeleteSale(const QString& code)
{
    long rows = 0;
    if (!SQLExecuteChecked(QStringLiteral("DELETE FROM sale_m WHERE code = ") + q(code), &rows)) return -1;
    return rows;
}

long DeleteSaleLine(const QString& code, int seq)
{
    long rows = 0;
    if (!SQLExecuteChecked(QStringLiteral("DELETE FROM sale_d WHERE code = %1 AND seq = %2").arg(q(code), QString::number(seq)), &rows))
        return -1;
    return rows;
}

bool RenumberSaleLines(const QString& code, int seq)
{
    return SQLExecuteChecked(
        QStringLiteral("UPDATE sale_d SET seq= seq - 1 WHERE code = %1 AND seq > %2 ORDER BY seq").arg(q(code), QString::number(seq)));
}

long SaleLineCount(const QString& code)
{
    return GetSQLCount(QStringLiteral("sale_d"), QStringLiteral("code = ") + q(code));
}

bool ReadSaleHeader(const QString& code, SaleHeader& h)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT * FROM sale_m WHERE code = ") + q(code));
    if (!rs || rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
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

std::vector<SaleLine> ReadSaleLines(const QString& code)
{
    return documents::ReadDocumentLines<SaleLine>(QStringLiteral("sale_d"), code);
}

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
