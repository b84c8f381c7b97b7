// Which schedules remind on a day, and the reminder's text.
#include "tools/SchedBook.h"

#include <gtest/gtest.h>

using tools::SchedRow;

TEST(SchedReminder, DueRowsByRepeatKind)
{
    struct Case { const char* sdate; int cyclic; QDate today; bool due; };
    const Case cases[] = {
        {"2024-05-10", 0, QDate(2024, 5, 10), true},
        {"2024-05-10", 0, QDate(2024, 5, 11), false},
        {"2020-12-25", 2, QDate(2023, 12, 25), true},   // yearly on every 25 December
        {"2020-12-25", 2, QDate(2023, 11, 25), false},
        {"2020-12-25", 2, QDate(2023, 12, 24), false},
        {"2024-01-31", 1, QDate(2024, 4, 30), true},    // monthly 31st: on the last day of a 30-day month
        {"2024-01-31", 1, QDate(2024, 4, 29), false},
        {"2024-01-31", 1, QDate(2024, 5, 30), false},   // not on the 30th of a month that has the 31st
        {"2024-01-31", 1, QDate(2024, 5, 31), true},
        {"2024-01-15", 1, QDate(2025, 9, 15), true},
        {"2024-01-30", 1, QDate(2023, 2, 28), true},    // February lacks the 30th
        {"2024-01-30", 1, QDate(2024, 2, 28), false},   // … but not the 29th in a leap year
        {"2024-01-30", 1, QDate(2024, 2, 29), true},
        {"2024-01-29", 1, QDate(2023, 2, 28), true},
        {"2020-02-29", 2, QDate(2023, 2, 28), true},    // 02-29 on 28 February in common years
        {"2020-02-29", 2, QDate(2023, 3, 1), false},
        {"2020-02-29", 2, QDate(2024, 2, 29), true},
        {"2020-02-29", 2, QDate(2024, 2, 28), false},
        {"2024-07-01", 5, QDate(2024, 9, 9), false},    // an unknown kind: its stored date only
        {"2024-07-01", 3, QDate(2024, 7, 1), true},
        {"2024-07-01", 3, QDate(2024, 7, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 cyclic %2 on %3").arg(c.sdate).arg(c.cyclic).arg(c.today.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(tools::IsSchedDue(SchedRow{QString::fromUtf8(c.sdate), QStringLiteral("09:00"), QStringLiteral("x"), c.cyclic}, c.today), c.due);
    }
}

TEST(SchedReminder, TextJoinsDueRowsInQueryOrder)
{
    const QDate today(2024, 4, 30);
    const std::vector<SchedRow> rows = {
        {QStringLiteral("2024-04-30"), QStringLiteral("09:00"), QStringLiteral("거래처 방문"), 0},
        {QStringLiteral("2024-01-15"), QStringLiteral("10:00"), QStringLiteral("중간 정산"), 1},   // not due today
        {QStringLiteral("2024-04-30"), QStringLiteral("14:00"), QStringLiteral("세금계산서 발행"), 0},
        {QStringLiteral("2024-01-31"), QStringLiteral(""), QStringLiteral("월말 정산"), 1},
    };
    EXPECT_EQ(tools::BuildSchedText(rows, today),
              QStringLiteral("09:00\r\n거래처 방문\r\n\r\n14:00\r\n세금계산서 발행\r\n\r\n\r\n월말 정산\r\n\r\n"));
    EXPECT_EQ(tools::BuildSchedText({rows[1]}, today), QString());
}

TEST(SchedReminder, QueryTakesTheOfficeAndTodayAndOpenRowsOnly)
{
    EXPECT_EQ(tools::SchedQuery(QDate(2024, 4, 3), 2),
              QStringLiteral("SELECT * FROM schedules WHERE (sdate = '2024-04-03' OR cyclic > 0) AND ocode = 2 AND hidden = 0 "
                             "ORDER BY cyclic, sdate, stime, seq"));
}
