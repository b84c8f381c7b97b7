#include "shell/MainData.h"

#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"

namespace shell::data {

QString OfficeOneName()
{
    return GetSQLResult(QStringLiteral("SELECT compname FROM office WHERE code = 1"));
}

std::vector<SchedRow> SchedRows(const QDate& today, int officeCode)
{
    RecordsetPtr rs;
    if (GetRecordset(rs, SchedQuery(today, officeCode)) < 0 || !rs)
        // The client has shown its own box; without a record set there is nothing to read.
        throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("CheckSched"));
    std::vector<SchedRow> rows;
    for (; !rs->isEOF(); rs->MoveNext())
        rows.push_back(SchedRow{(*rs)[QStringLiteral("sdate")], (*rs)[QStringLiteral("stime")], (*rs)[QStringLiteral("note")],
                                (*rs)[QStringLiteral("cyclic")].toInt()});
    CloseRecordset(rs);
    return rows;
}

} // namespace shell::data
