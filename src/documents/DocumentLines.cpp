#include "documents/DocumentLines.h"

#include "core/db/modMySQL_Func.h"

namespace documents {

void ForEachDocumentLine(const QString& table, const QString& code, const std::function<void(const Recordset&)>& readRow)
{
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE code = '") + CnvSQLData(code)
                         + QStringLiteral("' ORDER BY seq"));
    if (!rs) return;
    for (; !rs->isEOF(); rs->MoveNext()) readRow(*rs);
    CloseRecordset(rs);
}

QString LineCountCondition(const QString& table, const QString& codeColumn, const QString& codeLiteral, long lineCount)
{
    // The count goes through a derived table: an UPDATE may not read its own
    // table in a plain subquery.
    return QStringLiteral(" AND (SELECT n FROM (SELECT COUNT(*) AS n FROM %1 WHERE %2 = %3) AS line_count) = %4")
        .arg(table, codeColumn, codeLiteral, QString::number(lineCount));
}

} // namespace documents
