// A server that speaks Korean (started with --lc-messages=ko_KR, as a Korean
// office may well run it): an UPDATE that keeps its values is still a save,
// an UPDATE of a row that is gone still a refusal, and the server's texts the
// program reads (the entry of a duplicate key) mean the same.
#include "PrivateServer.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/db/RowWrite.h"
#include "core/db/modMySQL_Func.h"
#include "documents/StoredDocument.h"
#include "statements/SaleStore.h"

#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

TEST(KoreanServer, FoundRowsAndDuplicateKeysDoNotDependOnTheServersLanguage)
{
    testsupport::PrivateServer server({QStringLiteral("--lc-messages=ko_KR")});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.start());
    TestDb::setSocketOverride(server.socket());
    {
        TestDb db(QStringLiteral("korean"), true);
        ASSERT_EQ(db.value(QStringLiteral("SELECT @@GLOBAL.lc_messages")), QStringLiteral("ko_KR"));
        ASSERT_TRUE(DBInit(server.socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias) VALUES ('000001', '가나상사', '가나');"
                                   "INSERT INTO sale_m (code, ccode, dealdate) VALUES ('240520070001', '000001', '2024-05-20');"
                                   "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                                   "VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100)"));

        const struct {
            const char* what;
            const char* sql;
            RowWrite written;
        } updates[] = {
            {"the same value", "UPDATE customer SET compname = compname WHERE code = '000001'", RowWrite::Done},
            {"a new value", "UPDATE customer SET compalias = 'GN' WHERE code = '000001'", RowWrite::Done},
            {"a row that is gone", "UPDATE customer SET compname = 'x' WHERE code = '000009'", RowWrite::Gone},
        };
        for (const auto& u : updates) {
            SCOPED_TRACE(u.what);
            EXPECT_EQ(UpdateFoundRows(QString::fromLatin1(u.sql)), u.written);
        }

        // A statement's line saved again as it is stands; one another user
        // has deleted is refused.
        documents::StoredDocument doc(documents::StatementTables());
        ASSERT_EQ(doc.load(QStringLiteral("240520070001")), documents::StoredDocument::Read::Found);
        statements::SaleLine line;
        line.seq = 1;
        line.pname = QStringLiteral("사과");
        line.qnt = Decimal::fromInt(1);
        line.price = line.amount = Decimal::fromInt(1000);
        line.tax = Decimal::fromInt(100);
        EXPECT_EQ(doc.updateLine(1, statements::SaleLineValues(line)).outcome, documents::Change::Done);
        db.exec("DELETE FROM sale_d");
        EXPECT_EQ(doc.updateLine(1, statements::SaleLineValues(line)).outcome, documents::Change::Stale);

        // A code taken by another user is passed over; a clash of another
        // unique key is told at once (one try), not taken for the code's.
        db.exec("CREATE TABLE numbered (code CHAR(4) PRIMARY KEY, name VARCHAR(10) UNIQUE)");
        db.exec("INSERT INTO numbered VALUES ('0001', 'a')");
        presenter().reset();
        StatementRecorder sent;
        QStringList codes{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")};
        const QString taken = InsertWithNextCode([&] { return codes.takeFirst(); }, [](const QString& code) {
            return QStringLiteral("INSERT INTO numbered VALUES ('%1', 'b')").arg(code);
        });
        EXPECT_EQ(taken, QStringLiteral("0002"));
        EXPECT_EQ(presenter().count(), 0);
        const QString clash = InsertWithNextCode([&] { return codes.takeFirst(); }, [](const QString& code) {
            return QStringLiteral("INSERT INTO numbered VALUES ('%1', 'a')").arg(code);
        });
        EXPECT_EQ(clash, QString());
        EXPECT_EQ(sent.count(QStringLiteral("INSERT")), 3);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1062 (Duplicate entry 'a'")))
            << presenter().last().text.toStdString();
        DBClose();
    }
    TestDb::setSocketOverride(QString());
}
