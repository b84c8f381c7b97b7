// A master record deleted while another user writes a row that names it,
// each on a connection of its own, interleaved deterministically: never a
// row naming a record that is gone. Either the delete comes first and the
// write, which waits for it, stores nothing; or the write comes first (not
// yet committed) and the delete, which waits for it, is refused naming the
// place.
#include "MasterDataFixture.h"
#include "ScriptedPresenter.h"

#include "core/db/cMySQL.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/OfficeStore.h"
#include "masterdata/ProdClassStore.h"
#include "masterdata/ProductStore.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>

using testsupport::presenter;

namespace {

struct Kind {
    const char* name;           // the writer's kind (document_writer refer)
    const char* code;           // the record
    std::function<bool()> del;  // the delete through its store
    const char* master;         // "table.key" of the record
    const char* naming;         // the rows that name it: table and condition
    QString inUse;              // the refusal naming the place
};

class MasterDeleteRaceTest : public mdtest::MasterDataTest {
protected:
    void SetUp() override
    {
        mdtest::MasterDataTest::SetUp();
        customer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        db.exec("INSERT INTO office (code, compname) VALUES (2, 'B')");
        pclass(QStringLiteral("0002"), QStringLiteral("부품류"));
        product(QStringLiteral("000101"), QStringLiteral("볼트"));
        // The estimate the product writer adds its line to.
        db.exec("INSERT INTO estimate_m (code, ocode) VALUES ('240305990001', 1)");
    }

    // The other user's write of a row naming the record.
    std::unique_ptr<QProcess> writer(const Kind& k, bool hold)
    {
        auto p = std::make_unique<QProcess>();
        QStringList args = {QStringLiteral("refer"), testsupport::TestDb::socket(), db.name(), QString::fromLatin1(k.name),
                            QString::fromLatin1(k.code)};
        if (hold) args << QStringLiteral("hold");
        p->start(QStringLiteral(DOCUMENT_WRITER), args);
        return p;
    }
    // Whether another connection waits for a lock within a few seconds.
    bool someoneWaits()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            // A statement of another connection of the test's database that
            // has been running for a while waits for a lock: nothing else here is slow.
            if (db.value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' "
                                        "AND ID <> CONNECTION_ID() AND COMMAND = 'Query' AND TIME_MS > 300")
                             .arg(db.name()))
                    .toLong()
                > 0)
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    long count(const char* sql) { return db.value(QString::fromLatin1(sql)).toLong(); }

    std::vector<Kind> kinds()
    {
        const QString inUse = QStringLiteral("해당 데이터가 「%1」에서 사용중이기 때문에 삭제할 수 없습니다.");
        return {
            {"customer", "000001", [] { return masterdata::DeleteCustomer(QStringLiteral("000001")); }, "customer WHERE code = '000001'",
             "sale_m WHERE ccode = '000001'", inUse.arg(QStringLiteral("매출전표"))},
            {"office", "2", [] { return masterdata::DeleteOffice(2); }, "office WHERE code = 2", "customer WHERE ocode = 2",
             inUse.arg(QStringLiteral("거래처관리"))},
            {"product", "000101", [] { return masterdata::DeleteProduct(QStringLiteral("000101")); },
             "product_m WHERE code = '000101'", "estimate_d WHERE pcode = '000101'", inUse.arg(QStringLiteral("견적서"))},
            {"class", "0002", [] { return masterdata::DeleteProdClass(QStringLiteral("0002")); }, "pclass WHERE code = '0002'",
             "product_m WHERE classcode = '0002'",
             QStringLiteral("선택된 대분류에 속하는 상품이 존재하므로 삭제할 수 없습니다.\r\n\r\n상품을 먼저 삭제해 주세요.")},
        };
    }
};

} // namespace

// The delete has locked the record when the write comes: the write waits,
// the delete goes through, and the write then finds the record gone.
TEST_F(MasterDeleteRaceTest, AWriteDuringTheDeleteWaitsAndStoresNothing)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        presenter().reset();
        std::unique_ptr<QProcess> w;
        bool waited = false;
        {
            // Right before the record's own DELETE: the other user writes.
            const QString own = QStringLiteral("DELETE FROM ") + QString::fromLatin1(k.master).section(QLatin1Char(' '), 0, 0);
            const auto previous = cMySQL::setStatementObserver([&](const QString& sql) {
                if (w || !sql.startsWith(own)) return;
                w = writer(k, false);
                waited = w->waitForStarted(10000) && someoneWaits();
            });
            EXPECT_TRUE(k.del());
            cMySQL::setStatementObserver(previous);
        }
        EXPECT_TRUE(waited) << "the write did not wait for the delete";
        ASSERT_TRUE(w && w->waitForFinished(30000));
        EXPECT_EQ(w->readAllStandardOutput().trimmed(), QByteArray("nothing")) << w->readAllStandardError().toStdString();
        EXPECT_EQ(count((QByteArray("SELECT COUNT(*) FROM ") + k.master).constData()), 0);
        EXPECT_EQ(count((QByteArray("SELECT COUNT(*) FROM ") + k.naming).constData()), 0);
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
    }
}

// The write has named the record and is not committed yet when the delete
// comes: the delete waits, then sees the row and is refused naming the place.
TEST_F(MasterDeleteRaceTest, ADeleteDuringAnUncommittedWriteWaitsAndIsRefused)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        presenter().reset();
        std::unique_ptr<QProcess> w = writer(k, true);
        ASSERT_TRUE(w->waitForReadyRead(30000)) << w->readAllStandardError().toStdString();
        ASSERT_EQ(w->readLine().trimmed(), QByteArray("held"));
        EXPECT_FALSE(k.del());
        ASSERT_TRUE(w->waitForFinished(30000));
        EXPECT_EQ(w->readAllStandardOutput().trimmed(), QByteArray("stored")) << w->readAllStandardError().toStdString();
        EXPECT_EQ(presenter().texts(), QStringList{k.inUse});
        EXPECT_EQ(count((QByteArray("SELECT COUNT(*) FROM ") + k.master).constData()), 1);
        EXPECT_EQ(count((QByteArray("SELECT COUNT(*) FROM ") + k.naming).constData()), 1);
    }
}
