#pragma once
// Window-free date arithmetic of the date boxes, the period box and the
// quick-period picker. Dates cross these functions as QDate; the boxes show
// and hand out "YYYY-MM-DD" texts.
#include <QDate>
#include <QString>

namespace dateperiod {

// The text an empty date box shows.
inline const QString kEmptyMask = QStringLiteral("____-__-__");

// The message of a date that cannot be read (title "날짜입력 확인", info icon).
QString InvalidDateMessage();
QString InvalidDateTitle();
// Shows that message box.
void ShowInvalidDateMsg();

// "YYYY-MM-DD".
QString DateText(const QDate& d);
// The date a box's text names: exactly "YYYY-MM-DD" naming an existing day; else a null date.
QDate ParseBoxText(const QString& text);
inline bool IsDateText(const QString& text) { return ParseBoxText(text).isValid(); }
// The date a host may write into a box: "YYYY-MM-DD", also with one-digit
// month or day or "/" as separator; else a null date.
QDate ParseHostText(const QString& text);

// First and last day of month m of year y; months outside 1..12 run over into
// the neighbouring years (month 0 is December of y-1, month 13 January of y+1).
QDate FirstOfMonth(int y, int m);
QDate LastOfMonth(int y, int m);
// Days since the most recent Sunday: 0 on a Sunday, 6 on a Saturday.
int DaysSinceSunday(const QDate& d);

struct Period {
    QDate start;
    QDate end;
    bool operator==(const Period& o) const { return start == o.start && end == o.end; }
};

// The quick-period buttons 0..26 ("그제" … "최근1년").
constexpr int kQuickPeriodCount = 27;
QString QuickPeriodCaption(int index);
Period QuickPeriod(int index, const QDate& today);
// The quarter button (16..19) and the half button (20, 21) of a day.
int QuarterButtonOf(const QDate& today);
int HalfButtonOf(const QDate& today);

// The arrow buttons 0..11: even earlier, odd later, by day, week, month,
// year, quarter and half. A year step from 29 February lands on 28 February.
constexpr int kMoveCount = 12;
Period MovePeriod(int index, const QDate& start, const QDate& end);

// One day stepper click on a box's text: a valid date moves by step days, an
// empty box becomes today, anything else stays as it is.
QString MoveDayText(const QString& shown, int step, const QDate& today);

// Where the quick-period picker opens (all in the same unit): EasyDateShowPos
// 0 left edges aligned, 1 right edges aligned, 2 centred; any other value
// answers false (the picker is not moved).
bool EasyDatePickerLeft(int showPos, int controlLeft, int controlWidth, int pickerWidth, int* left);

} // namespace dateperiod
