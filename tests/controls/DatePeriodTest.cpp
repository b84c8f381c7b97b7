/*
 * Checks the date arithmetic behind numbered period buttons, mostly with tables of literal dates
 * whose rows run through one shared loop. Each row turns its text into a QDate with D, calls one
 * function, and compares the result with the expected day. Today is passed in as an argument
 * wherever a result depends on it, so the results stay the same whatever day the tests run. The
 * button numbers are plain indices shared between tests: the quarter and half numbers expected
 * from QuarterButtonOf and HalfButtonOf are the ones QuickPeriod takes, so renumbering a button
 * means changing several tables together.
 */
#include "controls/DatePeriod.h"

#include <gtest/gtest.h>

using namespace dateperiod;

namespace {
// Text that does not match the pattern or names no real day gives an invalid QDate instead of an
// error, so a mistyped literal shows up only through what is later done with it.
QDate D(const char* s) { return QDate::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd")); }
}

TEST(DatePeriod, QuickPeriodsForChosenDays)
{
    // Neighbouring indices step through time: 0 to 3 run from two days before today to tomorrow,
    // and 4 to 7 do the same in weeks. For 22 to 26 the start is today less 30, 60, 90, 180 or 365
    // days, and both ends belong to the period. From 2024-03-31, index 23 goes back 60 days to
    // 2024-01-31, where two calendar months would not give that day.
    struct Case { const char* today; int index; const char* start; const char* end; } cases[] = {
        // Weeks run Sunday to Saturday, whichever day of the week today is.
        {"2024-03-10", 6, "2024-03-10", "2024-03-16"}, {"2024-03-16", 6, "2024-03-10", "2024-03-16"},
        {"2024-03-13", 6, "2024-03-10", "2024-03-16"}, {"2024-03-10", 5, "2024-03-03", "2024-03-09"},
        {"2024-03-10", 4, "2024-02-25", "2024-03-02"}, {"2024-03-10", 7, "2024-03-17", "2024-03-23"},
        {"2025-01-01", 4, "2024-12-15", "2024-12-21"}, {"2024-12-31", 7, "2025-01-05", "2025-01-11"},
        // Days.
        {"2024-03-01", 0, "2024-02-28", "2024-02-28"}, {"2024-03-01", 1, "2024-02-29", "2024-02-29"},
        {"2024-12-31", 2, "2024-12-31", "2024-12-31"}, {"2024-12-31", 3, "2025-01-01", "2025-01-01"},
        // Months over year ends and February.
        {"2024-01-15", 8, "2023-11-01", "2023-11-30"}, {"2024-01-15", 9, "2023-12-01", "2023-12-31"},
        {"2024-01-15", 10, "2024-01-01", "2024-01-31"}, {"2024-01-15", 11, "2024-02-01", "2024-02-29"},
        {"2023-03-20", 9, "2023-02-01", "2023-02-28"}, {"2024-12-31", 11, "2025-01-01", "2025-01-31"},
        {"2024-02-10", 8, "2023-12-01", "2023-12-31"},
        // Years.
        {"2024-02-29", 12, "2022-01-01", "2022-12-31"}, {"2024-02-29", 13, "2023-01-01", "2023-12-31"},
        {"2024-02-29", 14, "2024-01-01", "2024-12-31"}, {"2024-12-31", 15, "2025-01-01", "2025-12-31"},
        // Quarters and halves of the current year, running to their ends.
        {"2024-05-20", 16, "2024-01-01", "2024-03-31"}, {"2024-05-20", 17, "2024-04-01", "2024-06-30"},
        {"2024-05-20", 18, "2024-07-01", "2024-09-30"}, {"2024-05-20", 19, "2024-10-01", "2024-12-31"},
        {"2024-05-20", 20, "2024-01-01", "2024-06-30"}, {"2024-05-20", 21, "2024-07-01", "2024-12-31"},
        // Recent periods count days, not months.
        {"2024-03-31", 22, "2024-03-01", "2024-03-31"}, {"2024-03-31", 23, "2024-01-31", "2024-03-31"},
        {"2024-03-31", 24, "2024-01-01", "2024-03-31"}, {"2024-03-31", 25, "2023-10-03", "2024-03-31"},
        {"2024-03-01", 26, "2023-03-02", "2024-03-01"}, {"2024-02-29", 26, "2023-03-01", "2024-02-29"},
    };
    for (const auto& c : cases) {
        // All rows share the same checks below, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.today) + " #" + std::to_string(c.index));
        const Period p = QuickPeriod(c.index, D(c.today));
        EXPECT_EQ(DateText(p.start), QString::fromLatin1(c.start));
        EXPECT_EQ(DateText(p.end), QString::fromLatin1(c.end));
    }
}

TEST(DatePeriod, EveryQuickPeriodIsAnOrderedSpanAroundToday)
{
    // Each button's span is valid and ordered for days all over a leap year and its ends.
    for (QDate t = D("2023-12-25"); t <= D("2025-01-07"); t = t.addDays(1)) {
        for (int i = 0; i < kQuickPeriodCount; ++i) {
            const Period p = QuickPeriod(i, t);
            // ASSERT ends the whole test at the first bad span, so the order check never compares
            // invalid dates.
            ASSERT_TRUE(p.start.isValid() && p.end.isValid()) << i;
            // Equality is allowed because the single-day buttons start and end on the same day.
            ASSERT_LE(p.start, p.end) << i << " " << DateText(t).toStdString();
        }
        // Index 6 is the week holding t, so it has to begin on a Sunday (0) and end on a Saturday
        // (6).
        EXPECT_EQ(DaysSinceSunday(QuickPeriod(6, t).start), 0);
        EXPECT_EQ(DaysSinceSunday(QuickPeriod(6, t).end), 6);
    }
}

TEST(DatePeriod, CurrentQuarterAndHalfButtons)
{
    // The rows sit on both sides of the boundaries: 2024-06-30 still gives quarter 17 and half 20,
    // and one day later both change, to 18 and 21.
    struct Case { const char* today; int quarter; int half; } cases[] = {
        {"2024-01-01", 16, 20}, {"2024-03-31", 16, 20}, {"2024-04-01", 17, 20}, {"2024-05-20", 17, 20},
        {"2024-06-30", 17, 20}, {"2024-07-01", 18, 21}, {"2024-10-01", 19, 21}, {"2024-12-31", 19, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        EXPECT_EQ(QuarterButtonOf(D(c.today)), c.quarter);
        EXPECT_EQ(HalfButtonOf(D(c.today)), c.half);
    }
}

TEST(DatePeriod, MoveButtons)
{
    // Even indices move back and odd ones forward, in pairs: day, week, month, year, quarter,
    // half. Day, week and year moves keep the day of the month where they can. Month, quarter and
    // half moves widen the result to whole months: with index 4, 2024-03-15 goes to the first of
    // February and 2024-05-20 to the last of April.
    struct Case { int index; const char* s; const char* e; const char* s2; const char* e2; } cases[] = {
        {0, "2024-03-01", "2024-03-01", "2024-02-29", "2024-02-29"},
        {1, "2024-12-31", "2024-12-31", "2025-01-01", "2025-01-01"},
        {2, "2024-01-03", "2024-01-09", "2023-12-27", "2024-01-02"},
        {3, "2024-02-26", "2024-02-26", "2024-03-04", "2024-03-04"},
        {4, "2024-03-15", "2024-05-20", "2024-02-01", "2024-04-30"},
        {5, "2024-01-31", "2024-01-31", "2024-02-01", "2024-02-29"},
        {5, "2024-12-10", "2024-12-20", "2025-01-01", "2025-01-31"},
        {6, "2023-03-01", "2023-03-31", "2022-03-01", "2022-03-31"},
        {7, "2023-03-01", "2023-03-31", "2024-03-01", "2024-03-31"},
        // A year step from 29 February lands on 28 February.
        {6, "2024-02-29", "2024-02-29", "2023-02-28", "2023-02-28"},
        {7, "2024-02-29", "2024-02-29", "2025-02-28", "2025-02-28"},
        {8, "2024-02-10", "2024-02-10", "2023-11-01", "2023-11-30"},
        {9, "2024-10-01", "2024-12-31", "2025-01-01", "2025-03-31"},
        {10, "2024-01-01", "2024-06-30", "2023-07-01", "2023-12-31"},
        {11, "2024-08-15", "2024-09-10", "2025-02-01", "2025-03-31"},
        // Start and end move independently; a start after the end is not corrected.
        {5, "2024-05-31", "2024-05-01", "2024-06-01", "2024-06-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.s + " " + c.e);
        const Period p = MovePeriod(c.index, D(c.s), D(c.e));
        EXPECT_EQ(DateText(p.start), QString::fromLatin1(c.s2));
        EXPECT_EQ(DateText(p.end), QString::fromLatin1(c.e2));
    }
}

TEST(DatePeriod, MonthsOutsideTheYearRunOver)
{
    // Month 0 is December of the year before, and lower numbers keep counting back. C++ division
    // rounds toward zero, so zero and negative months need their own cases: -12 must reach
    // December 2022, not 2023.
    EXPECT_EQ(FirstOfMonth(2024, 0), D("2023-12-01"));
    EXPECT_EQ(FirstOfMonth(2024, -1), D("2023-11-01"));
    EXPECT_EQ(FirstOfMonth(2024, -12), D("2022-12-01"));
    EXPECT_EQ(FirstOfMonth(2024, 13), D("2025-01-01"));
    EXPECT_EQ(FirstOfMonth(2024, 25), D("2026-01-01"));
    EXPECT_EQ(LastOfMonth(2024, 2), D("2024-02-29"));
    EXPECT_EQ(LastOfMonth(2023, 2), D("2023-02-28"));
    // A century year is a leap year only when 400 divides it, hence 28 days here and 29 in 2000.
    EXPECT_EQ(LastOfMonth(2100, 2), D("2100-02-28"));
    EXPECT_EQ(LastOfMonth(2000, 2), D("2000-02-29"));
    EXPECT_EQ(LastOfMonth(2024, 0), D("2023-12-31"));
}

TEST(DatePeriod, BoxTextsAndDaySteps)
{
    // Only a full, zero-padded, existing day counts as valid; a half-filled mask, an empty text
    // and the year 0 do not.
    struct Case { const char* text; bool valid; } texts[] = {
        {"2024-02-29", true}, {"2023-02-29", false}, {"2024-13-01", false}, {"2024-04-31", false},
        {"2024-05-__", false}, {"____-__-__", false}, {"", false}, {"2024-5-1", false}, {"0000-01-01", false},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDateText(QString::fromLatin1(c.text)), c.valid);
    }
    // Host text may leave out the leading zeros that IsDateText insists on, but the day must still
    // exist.
    EXPECT_EQ(ParseHostText(QStringLiteral("2024-5-1")), D("2024-05-01"));
    EXPECT_FALSE(ParseHostText(QStringLiteral("2024-02-30")).isValid());

    const QDate today = D("2024-07-15");
    // An entirely blank mask becomes today itself, whichever way the step goes. Partly filled or
    // impossible text comes back unchanged, so stepping never wipes what was typed.
    struct Step { const char* shown; int step; const char* result; } steps[] = {
        {"2024-02-28", 1, "2024-02-29"}, {"2023-02-28", 1, "2023-03-01"}, {"2024-03-01", -1, "2024-02-29"},
        {"2024-12-31", 1, "2025-01-01"}, {"____-__-__", 1, "2024-07-15"}, {"____-__-__", -1, "2024-07-15"},
        {"2024-05-__", 1, "2024-05-__"}, {"2024-13-01", -1, "2024-13-01"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.shown) + " " + std::to_string(s.step));
        EXPECT_EQ(MoveDayText(QString::fromLatin1(s.shown), s.step, today), QString::fromLatin1(s.result));
    }
}

TEST(DatePeriod, PickerPlacement)
{
    int left = 0;
    ASSERT_TRUE(EasyDatePickerLeft(0, 10000, 3960, 5970, &left));
    EXPECT_EQ(left, 10000);
    ASSERT_TRUE(EasyDatePickerLeft(1, 10000, 3960, 5970, &left));
    // The right edges line up: 10000 + 3960 and 7990 + 5970 are both 13960.
    EXPECT_EQ(left, 10000 - 2010);
    ASSERT_TRUE(EasyDatePickerLeft(2, 10000, 3960, 5970, &left));
    // Half the difference in width centres one span on the other, with both middles at 11980.
    EXPECT_EQ(left, 10000 - 1005);
    // A marker value, to show that a refused alignment leaves the output untouched.
    left = 42;
    EXPECT_FALSE(EasyDatePickerLeft(5, 10000, 3960, 5970, &left));
    EXPECT_FALSE(EasyDatePickerLeft(-1, 10000, 3960, 5970, &left));
    EXPECT_EQ(left, 42);
}

TEST(DatePeriod, MessageText)
{
    // The ten spaces before the line break are part of the expected text, and the comparison is
    // exact, so trimming them fails the test.
    EXPECT_EQ(InvalidDateMessage(), QStringLiteral("날짜의 입력형식이 잘못 되었거나,") + QString(10, QLatin1Char(' '))
                                         + QStringLiteral("\r\n존재하지 않는 날짜입니다."));
    EXPECT_EQ(InvalidDateTitle(), QStringLiteral("날짜입력 확인"));
}
