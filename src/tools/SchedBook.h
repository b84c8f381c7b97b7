#pragma once
// The schedule book without its windows: the repeat kinds, the one rule that
// places an entry on a day, the start-up reminder's query and text, and the
// statements the month sheet and the day dialog run on `schedules`.
//
// Placement (the sheet, the day dialog and the reminder all go through
// SchedDateIn, so they never disagree):
//   - once (0): its stored date;
//   - monthly (1): the stored day of the month; a day the month lacks (29th to
//     31st) falls on the month's last day;
//   - yearly (2): the stored month and day; 02-29 falls on 02-28 in common years;
//   - any other kind: its stored date only, like a one-time entry.
// Every statement is limited to one office; single entries are addressed by
// `seq` and office together, so one office never touches another's rows.
#include "core/db/UnitOfWork.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tools {

enum enSchedCycle : int { scNone = 0, scMonthly = 1, scYearly = 2 };

// 0 "없음", 1 "매월", 2 "매년", 3 "매주"; any other number "".
QString GetCycleName(int nCycle);
// The number of a cycle name; 0 for any other text.
int GetCycleNo(const QString& sName);

struct SchedRow {
    QString sdate;   // "YYYY-MM-DD"
    QString stime;   // "HH:MM" or ""
    QString note;
    int cyclic = 0;
    long seq = 0;
    int hidden = 0;
};

// The day of the given month on which the entry falls: for a once (or unknown)
// entry its stored date whatever the month; for a repeated one the date inside
// that month, or a null date when it falls on none of its days.
QDate SchedDateIn(const SchedRow& row, int year, int month);
// Whether the entry falls on the day.
bool IsSchedDue(const SchedRow& row, const QDate& day);

// ---- the start-up reminder -----------------------------------------------------
// Today's rows and every repeating row of the office, open ones only.
QString SchedQuery(const QDate& today, int officeCode);
// For each due row its time, CR LF, its note, CR LF, CR LF; "" when none is due.
QString BuildSchedText(const std::vector<SchedRow>& rows, const QDate& today);
inline constexpr const char* kSchedTitle = "금일 스케줄";

// ---- reading -----------------------------------------------------------------
// The rows of a query in its order; false when the query failed (the database
// layer has shown its box).
bool ReadSchedRows(const QString& sSQL, std::vector<SchedRow>& rows);
// The day dialog's query: the day's rows and every repeating row of the office,
// finished ones included.
QString SchedDayQuery(const QDate& day, int officeCode);
// The month sheet's query: the rows dated inside the range (inclusive) and
// every repeating row of the office; open ones only when asked.
QString SchedRangeQuery(const QDate& first, const QDate& last, int officeCode, bool openOnly);

// ---- writing (answers the rows changed; 0 also for a failed statement) ---------
// Each write whose answer was lost is settled by what the server holds
// (core/db/UnitOfWork.h): found carried out, it answers at least 1. *outcome
// receives what became of it, for the caller to tell what did not go through
// (TellWriteNotDone) — with its cause, or as unknown.
// Inserts a new open entry as a unit of work; answers its `seq`, 0 when
// nothing was inserted.
long InsertSched(int officeCode, const QString& sDate, const QString& sTime, const QString& sNote, int nCycle,
                 UnitResult* outcome = nullptr);
// With foundSaves, an entry the update found counts as written, also when it
// held the values already.
long UpdateSched(long nSeq, int officeCode, const QString& sDate, const QString& sTime, const QString& sNote, int nCycle,
                 UnitResult* outcome = nullptr, bool foundSaves = false);
long DeleteSched(long nSeq, int officeCode, UnitResult* outcome = nullptr);
// An entry found finished (or open) already counts as written.
long FinishSched(long nSeq, int officeCode, bool bFinished, UnitResult* outcome = nullptr);
// Every row stored for the date, finished and repeated ones included.
long DeleteSchedDay(const QDate& day, int officeCode, UnitResult* outcome = nullptr);
// How many finished rows are stored for the date.
long CountFinishedOn(const QDate& day, int officeCode);
// Where a new entry of the office is, by its seq (PendingWrite::before).
HeldRecord SchedRecord(int officeCode);

// ---- the day dialog's rules ------------------------------------------------------
// The date a save writes: the picker's day, except when a repeated entry is
// listed there only because its own day is missing from that month (a monthly
// 31st on 30 April, a yearly 02-29 on 28 February): then its stored date stays.
QString SavedSchedDate(const QString& sStoredDate, int nCycle, const QDate& pickerDay);
// A time part as it stands after leaving its box: "" → "00", else the number
// held to 0..nMax, two digits.
QString HoldTimePart(const QString& sTyped, int nMax);
// One step of the arrows: up past nMax wraps to "00", down below 0 to nMax.
QString StepTimePart(const QString& sText, int nMax, bool bUp);
// The note as stored: every line ends with CR LF (a lone LF or CR becomes CR LF).
QString NoteWithCrLf(const QString& sNote);

// The line a sheet cell shows for an entry: "-" and the text, or "+" and its
// first line fitted to 19 CP949 bytes when it has more lines or is wider.
QString SchedSheetLine(const QString& sTime, const QString& sNote);

// "YYYY년 MM월 DD일" of a date.
QString KoreanDateText(const QDate& day);
// The abbreviated Korean weekday name ("일" … "토").
QString ShortWeekdayName(const QDate& day);

} // namespace tools
