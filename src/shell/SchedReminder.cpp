/*
 * Selects in two steps: the query fetches the day's own rows plus all repeating ones, then
 * IsSchedDue compares the date parts of monthly and yearly rows before the text is joined in query
 * order.
 */
#include "shell/SchedReminder.h"

namespace shell {

QString SchedQuery(const QDate& today, int officeCode)
{
    return QStringLiteral("SELECT * FROM schedules WHERE (sdate = '%1' OR cyclic > 0) AND ocode = %2 AND hidden = 0 "
                          "ORDER BY cyclic, sdate, stime, seq")
        .arg(today.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(officeCode);
}

bool IsSchedDue(const SchedRow& row, const QDate& today)
{
    switch (row.cyclic) {
    case 0: return true;   // the query already limited it to today
    // Positions rely on YYYY-MM-DD: "2024-01-15" gives "15" here and "01-15" for a yearly row.
    case 1: return row.sdate.mid(8, 2) == today.toString(QStringLiteral("dd"));
    case 2: return row.sdate.mid(5, 5) == today.toString(QStringLiteral("MM-dd"));
    default: return true;
    }
}

QString BuildSchedText(const std::vector<SchedRow>& rows, const QDate& today)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const auto& r : rows)
        if (IsSchedDue(r, today)) text += r.stime + crlf + r.note + crlf + crlf;
    return text;
}

} // namespace shell
