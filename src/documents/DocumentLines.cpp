/*
 * Reads the lines of a stored document row by row through a callback, and checks that their supply
 * and VAT sums still fit a Decimal.
 */
#include "documents/DocumentLines.h"

#include "core/db/modMySQL_Func.h"

namespace documents {

void ForEachDocumentLine(const QString& table, const QString& code, const std::function<void(const Recordset&)>& readRow)
{
    RecordsetPtr rs;
    // Only the code is escaped; the table name enters the SQL as it stands, so callers must pass a
    // fixed name.
    GetRecordset(rs, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE code = '") + CnvSQLData(code)
                         + QStringLiteral("' ORDER BY seq"));
    if (!rs) return;
    for (; !rs->isEOF(); rs->MoveNext()) readRow(*rs);
    CloseRecordset(rs);
}

QString TotalsOutOfRange(const std::vector<Decimal>& supplies, const std::vector<Decimal>& taxes)
{
    DecimalSum supply, tax, both;
    for (Decimal d : supplies) supply += d;
    for (Decimal d : taxes) tax += d;
    // The grand total is built from the two sums and tested last: it can be too large although
    // each of them fits.
    both += supply;
    both += tax;
    if (!supply.fitsDecimal()) return QStringLiteral("공급가액 합계");
    if (!tax.fitsDecimal()) return QStringLiteral("세액 합계");
    if (!both.fitsDecimal()) return QStringLiteral("합계금액");
    return QString();
}

QString TotalOutOfRangeText(const QString& field)
{
    return field + QStringLiteral("이(가) 너무 커서 자료를 불러올 수 없습니다.");
}

} // namespace documents
