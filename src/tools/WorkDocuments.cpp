/*
 * Empties the document tables one after another inside a single unit of work, so a failure in one
 * leaves none of them emptied.
 */
#include "tools/WorkDocuments.h"

#include "core/db/modMySQL_Func.h"

namespace tools {

QStringList WorkDocumentTables()
{
    return {QStringLiteral("sale_m"), QStringLiteral("cashbook"), QStringLiteral("estimate_m"), QStringLiteral("taxlist_m")};
}

UnitResult DeleteWorkDocuments(const std::function<void(int done)>& progress, QString* failure)
{
    QString dummy;
    // Lets the rest write the error text without testing for null each time.
    if (!failure) failure = &dummy;
    failure->clear();
    cMySQL& db = WriteDB();
    const UnitResult r = RunUnitOfWork([&] {
        failure->clear();
        int done = 0;
        for (const QString& table : WorkDocumentTables()) {
            db.queryNoBox(QStringLiteral("DELETE FROM ") + table);
            // Returning false stops at the first failing table; progress is not called for it.
            if (db.err_no() != 0) return false;
            if (progress) progress(++done);
        }
        return true;
    });
    if (!r.committed()) *failure = r.errorLine();
    return r;
}

} // namespace tools
