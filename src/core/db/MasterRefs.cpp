/*
 * Builds SQL text that ties a write to the existence of the master rows it names; nothing is
 * executed here. Literals are spliced in unchanged, so the caller must have quoted and escaped
 * them.
 */
#include "core/db/MasterRefs.h"

bool NamesMaster(const MasterRef& ref)
{
    const QString v = ref.literal.trimmed();
    // A numeric 0 still counts as naming a record.
    return !v.isEmpty() && v != QStringLiteral("''");
}

QString InsertNamingMastersSql(const QString& table, const QString& columns, const QString& values,
                               const QList<MasterRef>& refs)
{
    QStringList from, where;
    for (const MasterRef& r : refs) {
        if (!NamesMaster(r)) continue;
        // Numbered by the masters kept so far, so a skipped reference leaves no gap and one table
        // may appear twice, as m0 and m1.
        const QString alias = QStringLiteral("m%1").arg(from.size());
        from << r.table + QLatin1Char(' ') + alias;
        where << alias + QLatin1Char('.') + r.key + QStringLiteral(" = ") + r.literal;
    }
    const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") ");
    if (from.isEmpty()) return head + QStringLiteral("VALUES (") + values + QLatin1Char(')');
    // The masters are cross-joined, so each key must match at most one row, or the insert stores
    // duplicates.
    return head + QStringLiteral("SELECT ") + values + QStringLiteral(" FROM ") + from.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QStringLiteral(" LOCK IN SHARE MODE");
}

QString MastersExistCondition(const QList<MasterRef>& refs)
{
    QString cond;
    for (const MasterRef& r : refs) {
        if (!NamesMaster(r)) continue;
        // Starts with AND, so it must follow an existing WHERE condition.
        cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + r.table + QStringLiteral(" WHERE ") + r.key
            + QStringLiteral(" = ") + r.literal + QStringLiteral(" LOCK IN SHARE MODE)");
    }
    return cond;
}
