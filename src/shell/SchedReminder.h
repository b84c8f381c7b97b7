#pragma once
// The start-up schedule reminder without its window: which rows of
// `schedules` are due on a given day and the text the reminder shows.
#include <QDate>
#include <QString>
#include <vector>

namespace shell {

struct SchedRow {
    QString sdate;   // "YYYY-MM-DD"
    QString stime;   // shown unchanged
    QString note;
    int cyclic = 0;  // 0 once, 1 monthly, 2 yearly
};

// The query of the reminder: today's rows and every repeating row of the office, open ones only.
QString SchedQuery(const QDate& today, int officeCode);

// Whether a row the query returned is due today. A monthly row on a day the
// month lacks and a yearly row on 02-29 outside leap years never match, since
// today never carries that day. Unknown repeat kinds count as due.
bool IsSchedDue(const SchedRow& row, const QDate& today);

// The reminder text: for each due row its time, CR LF, its note, CR LF, CR LF; "" when none is due.
QString BuildSchedText(const std::vector<SchedRow>& rows, const QDate& today);

inline constexpr const char* kSchedTitle = "금일 스케줄";

} // namespace shell
