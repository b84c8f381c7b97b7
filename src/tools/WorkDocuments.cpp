#include "tools/WorkDocuments.h"

#include "core/db/modMySQL_Func.h"

namespace tools {

QStringList WorkDocumentTables()
{
    return {QStringLiteral("sale_m"), QStringLiteral("cashbook"), QStringLiteral("estimate_m"), QStringLiteral("taxlist_m")};
}

bool DeleteWorkDocuments(const std::function<void(int done)>& progress, QString* failure)
{
    QString dummy;
    if (!failure) failure = &dummy;
    failure->clear();
    cMySQL& db = WriteDB();
    DbTransaction tx(db);
    if (!tx.started()) return false;
    int done = 0;
    for (const QString& table : WorkDocumentTables()) {
        db.queryNoBox(QStringLiteral("DELETE FROM ") + table);
        if (db.err_no() != 0) {
            *failure = QStringLiteral("Error %1 (%2)").arg(db.err_no()).arg(db.err_description());
            tx.rollback();
            return false;
        }
        if (progress) progress(++done);
    }
    if (tx.commit()) return true;
    if (db.err_no() != 0) *failure = QStringLiteral("Error %1 (%2)").arg(db.err_no()).arg(db.err_description());
    return false;
}

} // namespace tools
