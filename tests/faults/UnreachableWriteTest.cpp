// Writes that find their server stopped: the connection they had is closed
// and none can be made again (the program writes through a proxy whose
// address then refuses connections, and reads on a connection of its own,
// which stays). Nothing went out, so nothing is on the server and the
// program knows it: no write's outcome is left open ("unknown"), and the
// lost connection is told once, with its cause, as by the writer's caller
// (the customer's save in one box with its failure).
// Only a write that went out and lost its answer has an open outcome (see
// LostCommitTest.cpp and the customer window's lost saves).
#include "LoopbackProxy.h"
#include "NoServer.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/PickWindows.h"
#include "documents/StoredDocument.h"
#include "masterdata/CustomerStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString named(UnitOutcome o)
{
    switch (o) {
    case UnitOutcome::Committed: return QStringLiteral("committed");
    case UnitOutcome::NotCommitted: return QStringLiteral("not committed");
    case UnitOutcome::Unknown: return QStringLiteral("unknown");
    }
    return QString();
}

QString named(documents::HeaderWrite w)
{
    switch (w) {
    case documents::HeaderWrite::Done: return QStringLiteral("done");
    case documents::HeaderWrite::Overtaken: return QStringLiteral("overtaken");
    case documents::HeaderWrite::Gone: return QStringLiteral("gone");
    case documents::HeaderWrite::Failed: return QStringLiteral("failed");
    case documents::HeaderWrite::Unknown: return QStringLiteral("unknown");
    }
    return QString();
}

// A unit's outcome, whether it met a lost connection, and its failure line.
QString unitSays(const UnitResult& r)
{
    return named(r.outcome) + (r.connectionLost ? QStringLiteral(", lost: ") : QStringLiteral(": ")) + r.errorLine();
}

class UnreachableWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        ASSERT_TRUE(proxy.ok());
        // Writes through the proxy, reads straight to the server.
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
        ASSERT_NE(&ReadDB(), &WriteDB());
        db.execText(u("INSERT INTO customer (code, ocode, compname, compalias) VALUES ('000001', 1, '옛상사', '옛상사');"
                      "INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240520070001', 1, '000001', '2024-05-20')"));
    }
    void TearDown() override
    {
        serverBack();
        DBClose();
    }
    void serverStops()
    {
        proxy.refuseConnections(true);
        proxy.closeConnections();
    }
    void serverBack() { proxy.refuseConnections(false); }

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
};

} // namespace

TEST_F(UnreachableWrite, NothingWentOutAndTheProgramKnowsIt)
{
    const auto insertPclass = [] { return SQLExecuteChecked(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0099', 'x')")); };
    const struct {
        const char* what;
        bool stopsFirst;                 // else the work stops the server itself
        std::function<QString()> work;   // what the writer says of it
        QString says;
        QStringList told;                // the boxes shown meanwhile
        const char* check;               // what the server holds afterwards
        const char* holds;
    } cases[] = {
        {"a unit of work, at its start", true, [&] { return unitSays(RunUnitOfWork(insertPclass)); },
         QStringLiteral("not committed, lost: ") + testsupport::noServerCause(), {}, "SELECT COUNT(*) FROM pclass WHERE code = '0099'",
         "0"},
        // A body that only writes goes out whole with its COMMIT: nothing of
        // it went out when the server stopped.
        {"a unit of work sent whole, the server gone before its request", false,
         [&] {
             return unitSays(RunUnitOfWork([&] {
                 if (!insertPclass()) return false;
                 serverStops();
                 return true;
             }));
         },
         QStringLiteral("not committed, lost: ") + testsupport::noServerCause(), {}, "SELECT COUNT(*) FROM pclass WHERE code = '0099'",
         "0"},
        // A body that reads its write's row count runs statement by statement:
        // its write went out, its COMMIT could not.
        {"a unit of work whose COMMIT could not go out", false,
         [&] {
             const UnitResult r = RunUnitOfWork([&] {
                 long rows = 0;
                 if (!SQLExecuteChecked(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0099', 'x')"), &rows) || rows != 1)
                     return false;
                 serverStops();
                 return true;
             });
             // The link found gone before the COMMIT was sent, in the client
             // library's words for a connection lost or gone away.
             const bool lost = r.connectionLost && (r.errNo == 2006 || r.errNo == 2013);
             return named(r.outcome) + (lost ? QStringLiteral(", lost") : QStringLiteral(": ") + r.errorLine());
         },
         QStringLiteral("not committed, lost"), {}, "SELECT COUNT(*) FROM pclass WHERE code = '0099'", "0"},
        {"a header row's write", true,
         [] {
             const qint64 ident = documents::HeaderIdentity(documents::StatementTables(), QStringLiteral("240520070001"));
             const QString set = QStringLiteral("taxlistno = '240520070009'");
             return named(documents::WriteHeaderRow(documents::StatementTables(),
                                                    documents::LoadedDocument{QStringLiteral("240520070001"), ident, -1}, set,
                                                    documents::IfChanged::Write, nullptr, QString(), set));
         },
         QStringLiteral("failed"), {testsupport::noServerBox()}, "SELECT CONCAT(rev, '/', taxlistno) FROM sale_m", "0/"},
        {"a customer's edit", true,
         [] {
             masterdata::CustomerRecord rec;
             if (!masterdata::ReadCustomer(QStringLiteral("000001"), rec)) return QStringLiteral("not read");
             rec.compname = u("새상사");
             rec.compalias = u("새상사");
             return masterdata::SaveCustomer(pick::kModeEdit, rec, false) ? QStringLiteral("saved") : QStringLiteral("not saved");
         },
         QStringLiteral("not saved"), {testsupport::noServerCause() + u("\r\n\r\n수정된 내용이 없거나, 자료저장을 실패하였습니다.")},
         "SELECT compname FROM customer", "옛상사"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        if (c.stopsFirst) serverStops();
        EXPECT_EQ(c.work(), c.says);
        EXPECT_EQ(presenter().texts(), c.told);
        EXPECT_FALSE(WriteDB().inTransaction());
        serverBack();
        EXPECT_EQ(db.value(QString::fromLatin1(c.check)), u(c.holds));
        // The server back, the next unit writes.
        presenter().reset();
        const UnitResult next = RunUnitOfWork([] { return SQLExecuteChecked(QStringLiteral("UPDATE office SET compname = compname")); });
        EXPECT_TRUE(next.committed()) << unitSays(next).toStdString();
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}
