#include "shell/MainData.h"

#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"

namespace shell::data {

QString OfficeOneName()
{
    return GetSQLResult(QStringLiteral("SELECT compname FROM office WHERE code = 1"));
}

std::vector<tools::SchedRow> SchedRows(const QDate& today, int officeCode)
{
    std::vector<tools::SchedRow> rows;
    if (!tools::ReadSchedRows(tools::SchedQuery(today, officeCode), rows))
        // The client has shown its own box; without a record set there is nothing to read.
        throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("CheckSched"));
    return rows;
}

} // namespace shell::data
