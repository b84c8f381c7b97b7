// Several users numbering customers at the same moment, each a process with a
// connection of its own: every insert is stored under a code of its own and
// nobody sees a box.
#include "TestDb.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::TestDb;

TEST(NumberingConcurrency, WritersLoseNothing)
{
    TestDb db(QString(), true);
    struct Case { int writers; int each; } cases[] = {{8, 200}, {2, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.writers) + " writers");
        db.exec("DELETE FROM customer");
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < c.writers; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(NUMBERING_WRITER),
                     {TestDb::socket(), db.name(), QString::number(c.each), QStringLiteral("사용자%1-").arg(w)});
            writers.push_back(std::move(p));
        }
        for (auto& p : writers) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            EXPECT_EQ(p->readAllStandardOutput().trimmed(), QByteArray::number(c.each));
        }
        const QString total = QString::number(c.writers * c.each);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM customer")), total);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(DISTINCT compname) FROM customer")), total);
        // The codes run from 000001 without a gap.
        EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(code) FROM customer")), total.rightJustified(6, QLatin1Char('0')));
    }
}
