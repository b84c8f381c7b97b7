// Which schedules remind today, and the reminder's text.
#include "shell/SchedReminder.h"

#include <gtest/gtest.h>

using shell::SchedRow;

TEST(SchedReminder, DueRowsByRepeatKind)
{
    struct Case { const char* sdate; int cyclic; QDate today; bool due; };
    const Case cases[] = {
        {"2024-05-10", 0, QDate(2024, 5, 10), true},    // once: the query already chose today
        {"2020-12-25", 2, QDate(2023, 12, 25), true},   // yearly on every 25 December
        {"2020-12-25", 2, QDate(2023, 11, 25), false},
        {"2020-12-25", 2, QDate(2023, 12, 24), false},
        {"2024-01-31", 1, QDate(2024, 4, 30), false},   // monthly on the 31st: not on 30 April
        {"2024-01-31", 1, QDate(2024, 5, 31), true},
        {"2024-01-15", 1, QDate(2025, 9, 15), true},
        {"2024-01-30", 1, QDate(2023, 2, 28), false},   // February lacks the 30th
        {"2020-02-29", 2, QDate(2023, 2, 28), false},   // 02-29 only in leap years
        {"2020-02-29", 2, QDate(2023, 3, 1), false},
        {"2020-02-29", 2, QDate(2024, 2, 29), true},
        {"2024-07-01", 5, QDate(2024, 9, 9), true},     // an unknown repeat kind counts as due
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 cyclic %2 on %3").arg(c.sdate).arg(c.cyclic).arg(c.today.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(shell::IsSchedDue(SchedRow{QString::fromUtf8(c.sdate), QStringLiteral("09:00"), QStringLiteral("x"), c.cyclic}, c.today), c.due);
    }
}

TEST(SchedReminder, TextJoinsDueRowsInQueryOrder)
{
    const QDate today(2024, 4, 30);
    const std::vector<SchedRow> rows = {
        {QStringLiteral("2024-04-30"), QStringLiteral("09:00"), QStringLiteral("거래처 방문"), 0},
        {QStringLiteral("2024-01-31"), QStringLiteral("10:00"), QStringLiteral("월말 정산"), 1},   // not due today
        {QStringLiteral("2024-04-30"), QStringLiteral("14:00"), QStringLiteral("세금계산서 발행"), 0},
    };
    EXPECT_EQ(shell::BuildSchedText(rows, today),
              QStringLiteral("09:00\r\n거래처 방문\r\n\r\n14:00\r\n세금계산서 발행\r\n\r\n"));
    EXPECT_EQ(shell::BuildSchedText({rows[1]}, today), QString());
}

TEST(SchedReminder, QueryTakesTheOfficeAndTodayAndOpenRowsOnly)
{
    EXPECT_EQ(shell::SchedQuery(QDate(2024, 4, 3), 2),
              QStringLiteral("SELECT * FROM schedules WHERE (sdate = '2024-04-03' OR cyclic > 0) AND ocode = 2 AND hidden = 0 "
                             "ORDER BY cyclic, sdate, stime, seq"));
}
