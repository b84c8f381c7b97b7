/*
 * Reads the lines of one document in seq order and hands each row to the caller's function.
 */
#include "masterdata/DocumentLines.h"

#include "core/db/modMySQL_Func.h"

namespace masterdata {

void ForEachDocumentLine(const QString& table, const QString& code, const std::function<void(const Recordset&)>& readRow)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE code = '") + CnvSQLData(code)
                         + QStringLiteral("' ORDER BY seq"));
    // Without a record set readRow is not called at all.
    if (!rs) return;
    for (; !rs->isEOF(); rs->MoveNext()) readRow(*rs);
    CloseRecordset(rs);
}

} // namespace masterdata
