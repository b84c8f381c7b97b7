// The schedule book's rules without windows or database: where an entry falls,
// the line a sheet cell shows, and the day dialog's field rules.
#include "tools/SchedBook.h"

#include <gtest/gtest.h>

using tools::SchedRow;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
SchedRow row(const char* sdate, int cyclic) { return SchedRow{u(sdate), QString(), QString(), cyclic}; }
}

TEST(SchedPlacement, MonthEndEntriesInEveryMonthOf2023And2024)
{
    // A monthly 29th to 31st falls on its own day, or on the last day of a month
    // that lacks it; a yearly 02-29 on 29 February, or the 28th in common years.
    for (int year : {2023, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            const int last = QDate(year, month, 1).daysInMonth();
            for (int day : {29, 30, 31}) {
                SCOPED_TRACE(QStringLiteral("monthly %1 in %2-%3").arg(day).arg(year).arg(month).toStdString());
                const QDate expected(year, month, std::min(day, last));
                EXPECT_EQ(tools::SchedDateIn(row(qPrintable(QStringLiteral("2022-01-%1").arg(day)), 1), year, month), expected);
            }
            SCOPED_TRACE(QStringLiteral("yearly 02-29 in %1-%2").arg(year).arg(month).toStdString());
            const QDate yearly = tools::SchedDateIn(row("2020-02-29", 2), year, month);
            EXPECT_EQ(yearly, month == 2 ? QDate(year, 2, last) : QDate());
        }
    }
}

TEST(SchedPlacement, KindsAndStoredDates)
{
    struct Case { const char* sdate; int cyclic; int year, month; QDate expected; };
    const Case cases[] = {
        {"2030-05-10", 1, 2023, 1, QDate(2023, 1, 10)},    // a later stored date is shown earlier too
        {"2030-05-10", 2, 2023, 5, QDate(2023, 5, 10)},
        {"2030-05-10", 2, 2023, 6, QDate()},
        {"2024-03-05", 0, 2024, 4, QDate(2024, 3, 5)},     // once: its date, whatever month is asked
        {"2024-03-05", 3, 2024, 4, QDate(2024, 3, 5)},     // "매주" and unknown kinds: their stored date only
        {"2024-03-05", 7, 2024, 3, QDate(2024, 3, 5)},
        {"2024-03-00", 1, 2024, 4, QDate()},               // a broken stored day places nothing
        {"", 1, 2024, 4, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 cyclic %2 in %3-%4").arg(c.sdate).arg(c.cyclic).arg(c.year).arg(c.month).toStdString());
        EXPECT_EQ(tools::SchedDateIn(row(c.sdate, c.cyclic), c.year, c.month), c.expected);
    }
}

TEST(SchedPlacement, CycleNames)
{
    const char* names[] = {"없음", "매월", "매년", "매주"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(tools::GetCycleName(n), u(names[n]));
        EXPECT_EQ(tools::GetCycleNo(u(names[n])), n);
    }
    EXPECT_EQ(tools::GetCycleName(4), QString());
    EXPECT_EQ(tools::GetCycleName(-1), QString());
    EXPECT_EQ(tools::GetCycleNo(u("매일")), 0);
    EXPECT_EQ(tools::GetCycleNo(QString()), 0);
}

TEST(SchedSheetLine, WidthAndLineBreaks)
{
    struct Case { const char* time; const char* note; const char* line; };
    const Case cases[] = {
        {"09:00", "회의준비", "-09:00 회의준비"},
        {"", "거래처 방문", "-거래처 방문"},
        {"09:00", "가나다라마바a", "-09:00 가나다라마바a"},        // 19 bytes: whole
        {"09:00", "가나다라마바사", "+09:00 가나다라마바 "},        // 20 bytes: cut inside 사, a blank fills
        {"09:00", "가나다라마바ab", "+09:00 가나다라마바a"},        // 20 bytes ending in a letter
        {"", "첫줄\r\n둘째 줄", "+첫줄"},                         // two lines: the first, marked
        {"", "첫줄\n둘째 줄", "+첫줄"},                           // a lone LF ends a line too
        {"14:30", "첫줄\r\n둘째", "+14:30 첫줄"},
        {"", "가나다라마바사아자차카타\r\n", "+가나다라마바사아자 "}, // wide and two lines: fitted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(tools::SchedSheetLine(u(c.time), u(c.note)), u(c.line));
    }
}

TEST(SchedDayRules, SavedDateKeepsAMonthEndEntrysOwnDay)
{
    struct Case { const char* stored; int cycle; QDate picker; const char* saved; };
    const Case cases[] = {
        {"2024-01-31", 1, QDate(2024, 4, 30), "2024-01-31"},   // listed on 30 April only by the month-end rule
        {"2020-02-29", 2, QDate(2023, 2, 28), "2020-02-29"},
        {"2024-01-15", 1, QDate(2024, 4, 15), "2024-04-15"},   // its own day: the picker's date
        {"2024-01-31", 1, QDate(2024, 5, 31), "2024-05-31"},
        {"2024-01-31", 0, QDate(2024, 4, 30), "2024-04-30"},   // made a one-time entry: the picker's day
        {"2024-01-31", 2, QDate(2024, 4, 30), "2024-04-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(tools::SavedSchedDate(u(c.stored), c.cycle, c.picker), u(c.saved));
    }
}

TEST(SchedDayRules, TimePartsAndNotes)
{
    struct Hold { const char* typed; int max; const char* held; };
    const Hold holds[] = {{"7", 23, "07"}, {"", 23, "00"}, {"23", 23, "23"}, {"24", 23, "23"},
                          {"99", 59, "59"}, {"05", 59, "05"}};
    for (const Hold& h : holds) EXPECT_EQ(tools::HoldTimePart(u(h.typed), h.max), u(h.held)) << h.typed;

    struct Step { const char* text; int max; bool up; const char* next; };
    const Step steps[] = {{"23", 23, true, "00"}, {"00", 23, false, "23"}, {"59", 59, true, "00"},
                          {"00", 59, false, "59"}, {"08", 23, true, "09"}, {"10", 59, false, "09"}};
    for (const Step& s : steps) EXPECT_EQ(tools::StepTimePart(u(s.text), s.max, s.up), u(s.next)) << s.text;

    EXPECT_EQ(tools::NoteWithCrLf(u("가\n나\r\n다\r라")), u("가\r\n나\r\n다\r\n라"));
}
