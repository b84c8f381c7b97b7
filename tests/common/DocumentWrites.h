#pragma once
// The statements of a recorder that change a document itself: without the
// housekeeping of its units of work (the transaction statements, the unit's
// marker, the raise of the document's revision).
#include "core/db/cMySQL.h"

#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

inline bool IsUnitHousekeeping(const QString& sql)
{
    static const QRegularExpression house(QStringLiteral(
        "^\\s*(SET TRANSACTION|START TRANSACTION|COMMIT|ROLLBACK|INSERT INTO unit_marks|UPDATE \\w+ SET rev = rev \\+ 1 )"));
    return house.match(sql).hasMatch();
}

inline QStringList DocumentWrites(const StatementRecorder& log)
{
    QStringList w;
    for (const QString& s : log.statements())
        if (cMySQL::isWriteStatement(s) && !IsUnitHousekeeping(s)) w << s;
    return w;
}

} // namespace testsupport
