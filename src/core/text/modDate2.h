#pragma once
// Completion of short free-form dates and week-of-month labels. "Today" is
// Today() (core/text/Today.h).
#include <QDate>
#include <QString>

// The date a text stands for when it is a calendar date written year, month,
// day: "2004-01-01", "2004/1/1", "2004.01.01", "04-01-01" (a two-digit year
// lies in 2000–2099). A null QDate when it is none.
QDate DateFromText(const QString& text);

// Completes what a user typed (D, DD, MDD, MMDD, YYMMDD, YYYYMMDD or a full
// date) to "YYYY-MM-DD" in place and answers true; otherwise leaves the text as
// typed, shows the box listing the accepted forms and answers false.
bool MyFormatDate(QString& date);

// The week-of-month label of a date ("03-2" short, "03월 2주차" long); a date in
// the same Sunday-to-Saturday week as the first of the next month counts as
// that month's first week. "?" after a box when the text is no date.
QString GetWeekOfMonthText(const QString& date, bool shortForm);
