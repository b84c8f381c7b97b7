/*
 * Checks how short typed dates become full ISO dates, which box a refused entry shows, how the
 * current day can be replaced, and how a date becomes a week-of-month label. In the table-driven
 * test a TodayOverride pins the day, MyFormatDate rewrites the typed text in place, and the
 * presenter records any box it raises. The later tests pin the whole refusal text, the scope of
 * the clock overrides and the rule that a week belongs to the month in which it ends. The box
 * counts rely on the presenter starting each test empty.
 */
#include "ScriptedPresenter.h"

#include "core/AppState.h"
#include "core/text/Today.h"
#include "core/text/modDate2.h"

#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

struct DateCase {
    QDate today;
    // Read as UTF-8, because one case types Korean letters; the expected dates are plain ASCII.
    const char* typed;
    const char* expected;   // nullptr: not a date
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DateCase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.today.toString(Qt::ISODate).toStdString() << " typed \"" << c.typed << "\"";
}

class MyFormatDateTest : public ::testing::TestWithParam<DateCase> {};

} // namespace

TEST_P(MyFormatDateTest, CompletesOrShowsTheBox)
{
    const DateCase& c = GetParam();
    // Must exist before the call below: a bare day or a month with a day is completed from the
    // current date, so without it the results would change with the calendar.
    TodayOverride fixed(c.today);
    QString date = QString::fromUtf8(c.typed);
    const bool ok = MyFormatDate(date);
    if (c.expected) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(date, QString::fromLatin1(c.expected));
        EXPECT_EQ(presenter().count(), 0);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(date, QString::fromUtf8(c.typed));   // left as typed
        // Fatal, because the next check reads the last box and needs one to be there.
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.startsWith(QLatin1Char('[') + date + QStringLiteral("]는")));
    }
}

// The cases of 5 and 6 April mark both edges of the step back to last month: on the 5th, 25 gives
// 25 March while 24 stays in April, and on the 6th 25 stays in April too. The month is chosen
// before the day is tested, so 30 typed on 3 March means 30 February and is refused, not moved to
// March.
INSTANTIATE_TEST_SUITE_P(
    FreeForms, MyFormatDateTest,
    ::testing::Values(
        // D and DD: this month, or last month for a late day typed early in the month.
        DateCase{QDate(2026, 3, 3), "5", "2026-03-05"},
        DateCase{QDate(2026, 3, 3), "05", "2026-03-05"},
        DateCase{QDate(2026, 3, 3), "28", "2026-02-28"},
        DateCase{QDate(2026, 3, 3), "30", nullptr},          // 2026-02-30
        DateCase{QDate(2026, 3, 10), "28", "2026-03-28"},
        DateCase{QDate(2026, 1, 4), "31", "2025-12-31"},      // across the year end
        DateCase{QDate(2026, 1, 6), "31", "2026-01-31"},
        DateCase{QDate(2026, 4, 5), "25", "2026-03-25"},
        DateCase{QDate(2026, 4, 5), "24", "2026-04-24"},
        DateCase{QDate(2026, 4, 6), "25", "2026-04-25"},
        DateCase{QDate(2024, 3, 1), "29", "2024-02-29"},      // leap year
        DateCase{QDate(2026, 4, 30), "31", nullptr},
        DateCase{QDate(2026, 4, 30), "0", nullptr},
        // MDD and MMDD: this year.
        DateCase{QDate(2026, 3, 3), "101", "2026-01-01"},
        DateCase{QDate(2026, 3, 3), "0101", "2026-01-01"},
        DateCase{QDate(2026, 3, 3), "1001", "2026-10-01"},
        DateCase{QDate(2026, 3, 3), "1231", "2026-12-31"},
        DateCase{QDate(2026, 3, 3), "1301", nullptr},
        DateCase{QDate(2026, 3, 3), "0229", nullptr},
        // YYMMDD: always the century 20; YYYYMMDD as typed.
        DateCase{QDate(2026, 3, 3), "040101", "2004-01-01"},
        DateCase{QDate(2026, 3, 3), "991231", "2099-12-31"},
        DateCase{QDate(2026, 3, 3), "20040101", "2004-01-01"},
        DateCase{QDate(2026, 3, 3), "20041301", nullptr},
        // Full dates and other texts go to the date test.
        DateCase{QDate(2026, 3, 3), "2004-01-01", "2004-01-01"},
        DateCase{QDate(2026, 3, 3), "2026-2-5", "2026-02-05"},
        DateCase{QDate(2026, 3, 3), "2026/02/05", "2026-02-05"},
        DateCase{QDate(2026, 3, 3), "04-01-01", "2004-01-01"},
        DateCase{QDate(2026, 3, 3), "", nullptr},
        DateCase{QDate(2026, 3, 3), "12345", nullptr},
        DateCase{QDate(2026, 3, 3), "ab", nullptr},
        DateCase{QDate(2026, 3, 3), "2026-02-30", nullptr},
        DateCase{QDate(2026, 3, 3), "1월1일", nullptr}));

TEST(modDate2, BoxListsTheAcceptedForms)
{
    g_sAppName = QStringLiteral("세금계산서");
    QString date = QStringLiteral("13/45");
    EXPECT_FALSE(MyFormatDate(date));
    ASSERT_EQ(presenter().count(), 1);
    const auto& box = presenter().last();
    // Compared character for character, including the run of blanks after the first sentence and
    // the CR LF line ends.
    EXPECT_EQ(box.text, QStringLiteral("[13/45]는 날짜형식이 아닙니다.             \r\n"
                                       "\r\n"
                                       " 가능한 형식은 아래와 같습니다.\r\n"
                                       "\r\n"
                                       "   * 2004-01-01\r\n"
                                       "   * 20040101\r\n"
                                       "   * 040101\r\n"
                                       "   * 0101\r\n"
                                       "   * 101 (※10월1일은 1001)\r\n"
                                       "   * 1 (당월의 일자지정시)"));
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, QStringLiteral("세금계산서"));
}

TEST(modDate2, TodayFollowsTheClockUnlessFixed)
{
    EXPECT_EQ(Today(), QDate::currentDate());
    {
        // The override lasts as long as its block; the check after the block sees the real clock
        // again.
        TodayOverride fixed(QDate(2020, 2, 2));
        EXPECT_EQ(Today(), QDate(2020, 2, 2));
    }
    EXPECT_EQ(Today(), QDate::currentDate());
    {
        const QDateTime moment(QDate(2021, 3, 4), QTime(13, 5, 9));
        // Replaces the date and the time of day together, so Today() follows the date part of the
        // same moment.
        NowOverride fixed(moment);
        EXPECT_EQ(Now(), moment);
        EXPECT_EQ(Today(), QDate(2021, 3, 4));
    }
    {
        // A fixed day keeps the clock's time of day.
        TodayOverride fixed(QDate(2020, 2, 2));
        EXPECT_EQ(Now().date(), QDate(2020, 2, 2));
        // The two clock readings are taken one after the other, hence the tolerance of two
        // seconds.
        EXPECT_LE(qAbs(Now().time().secsTo(QTime::currentTime())), 2);
    }
    EXPECT_EQ(Today(), QDate::currentDate());
}

// Weeks run from Sunday to Saturday. 2026-03-31 is a Tuesday whose week ends on 4 April, so it
// counts as week 1 of April; 2026-01-31 is itself a Saturday, so it closes week 5 of January.
TEST(modDate2, WeekOfMonthText)
{
    struct Case { const char* date; const char16_t* shortText; const char16_t* longText; } cases[] = {
        {"2026-03-01", u"03-1", u"03월 1주차"},      // a Sunday begins week 1
        {"2026-03-07", u"03-1", u"03월 1주차"},
        {"2026-03-08", u"03-2", u"03월 2주차"},
        {"2026-03-28", u"03-4", u"03월 4주차"},
        {"2026-03-31", u"04-1", u"04월 1주차"},      // same week as 2026-04-01
        {"2026-01-31", u"01-5", u"01월 5주차"},      // 2026-02-01 is a Sunday: a new week
        {"2026-12-31", u"01-1", u"01월 1주차"},      // the next month of December is 01
        {"2026-01-01", u"01-1", u"01월 1주차"},
        {"2026-08-01", u"08-1", u"08월 1주차"},      // a Saturday first
        {"2026-08-30", u"09-1", u"09월 1주차"},      // week 6 of August is the week of 2026-09-01
        {"2026-05-31", u"06-1", u"06월 1주차"},      // a Sunday, and 2026-06-01 is the Monday after
    };
    for (const auto& c : cases) {
        // Names the date in a failure message, since the loop runs the same two checks for every
        // row.
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GetWeekOfMonthText(QString::fromLatin1(c.date), true), QString::fromUtf16(c.shortText));
        EXPECT_EQ(GetWeekOfMonthText(QString::fromLatin1(c.date), false), QString::fromUtf16(c.longText));
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST(modDate2, WeekOfMonthOfNoDate)
{
    // A day that does not exist yields a question mark as the label and also raises a box, so the
    // caller gets a printable text either way.
    EXPECT_EQ(GetWeekOfMonthText(QStringLiteral("2026-02-30"), true), QStringLiteral("?"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("2026-02-30는 올바른 날짜형식이 아닙니다."));
    EXPECT_EQ(presenter().last().style, 0);
}
