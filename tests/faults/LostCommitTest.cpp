// A COMMIT that reaches the server and whose answer never comes back: the
// program connects through a proxy that passes the COMMIT on, waits for the
// server's answer and resets the connection instead. For a bare unit of work,
// a statement made into an invoice, a line saved into that statement and the
// deletion of the work documents, one after the other, the program finds out that the server
// committed, says so, and the document goes on from the stored state.
#include "LoopbackProxy.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "documents/StoredDocument.h"
#include "statements/SaleStore.h"
#include "statements/SaleToTax.h"
#include "tools/WorkDocuments.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

class LostCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sUserCode = QStringLiteral("07");
        ASSERT_TRUE(proxy.ok());
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("INSERT INTO customer (code, compname) VALUES ('000001', '가나상사');"
                                   "INSERT INTO sale_m (code, ccode, dealdate) VALUES ('240520070001', '000001', '2024-05-20');"
                                   "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                                   "VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100)"));
    }
    void TearDown() override
    {
        DBClose();
        g_sUserCode.clear();
    }

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
};

TEST_F(LostCommit, TheProgramFindsTheCommitAndGoesOn)
{
    const struct {
        const char* what;
        // Runs the work; answers whether the program took it as committed.
        std::function<bool()> work;
        const char* check;      // what the database holds afterwards
        const char* expected;
    } cases[] = {
        {"a bare unit",
         [] {
             return RunUnitOfWork([] { return SQLExecuteChecked(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0099', 'x')")); })
                 .committed();
         },
         "SELECT COUNT(*) FROM pclass WHERE code = '0099'", "1"},
        {"a statement made into an invoice",
         [] {
             statements::InvoiceDraft d;
             d.issueDate = QStringLiteral("2024-05-20");
             d.ccode = QStringLiteral("000001");
             d.pname = QStringLiteral("사과");
             d.qnt = Decimal::fromInt(1);
             d.price = Decimal::fromInt(1000);
             d.amount = Decimal::fromInt(1000);
             d.tax = Decimal::fromInt(100);
             QString code;
             return statements::MakeInvoiceFromStatements(d, statements::OneStatement(QStringLiteral("240520070001"), 0), 0, code)
                 == statements::MakeResult::Made
                 && !code.isEmpty();
         },
         "SELECT COUNT(*) FROM taxlist_m m JOIN sale_m s ON s.taxlistno = m.code", "1"},
        {"a line saved into a statement",
         [] {
             documents::StoredDocument doc(documents::StatementTables());
             if (doc.load(QStringLiteral("240520070001")) != documents::StoredDocument::Read::Found) return false;
             statements::SaleLine l;
             l.pname = QStringLiteral("배");
             l.amount = Decimal::fromInt(2000);
             const documents::ChangeResult r = doc.insertLine(2, statements::SaleLineValues(l));
             // The window goes on from the stored statement: its next change is no other user's.
             l.amount = Decimal::fromInt(3000);
             return r.done() && doc.revision() == 1 && doc.updateLine(2, statements::SaleLineValues(l)).done();
         },
         "SELECT CONCAT(rev, '/', (SELECT GROUP_CONCAT(CAST(amount AS SIGNED) ORDER BY seq) FROM sale_d)) FROM sale_m", "2/1000,3000"},
        {"the deletion of the work documents",
         [] {
             QString failure;
             return tools::DeleteWorkDocuments([](int) {}, &failure).committed();
         },
         "SELECT (SELECT COUNT(*) FROM sale_m) + (SELECT COUNT(*) FROM taxlist_m)", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        proxy.dropNextCommitAnswer();
        EXPECT_TRUE(c.work());
        EXPECT_TRUE(proxy.commitAnswerDropped());
        EXPECT_EQ(db.value(QString::fromLatin1(c.check)), QString::fromLatin1(c.expected));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
