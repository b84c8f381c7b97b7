// Units of work against the test server: all or nothing, the deadlock that is
// run again, the connection lost at each point with the outcome the server
// really holds, and the marker a later check reads.
#include "LoopbackProxy.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <mysql.h>

using testsupport::presenter;
using testsupport::TestDb;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Kills the program's write connection from a connection of its own.
void KillWriter()
{
    MYSQL* m = mysql_init(nullptr);
    ASSERT_TRUE(mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, TestDb::socket().toUtf8().constData(), 0));
    const QByteArray q = "KILL " + QByteArray::number(qlonglong(WriteDB().thread_id()));
    mysql_real_query(m, q.constData(), q.size());
    mysql_close(m);
}

class UnitOfWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        // A deadlock the server reports as such (the client undoes the unit on it).
        db.exec("CREATE PROCEDURE deadlock() SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                "MESSAGE_TEXT = 'Deadlock found when trying to get lock; try restarting transaction'");
    }
    void TearDown() override { DBClose(); }

    bool exec(const QString& sql) { return SQLExecuteChecked(sql); }
    QString count() { return db.value(QStringLiteral("SELECT COUNT(*) FROM t")); }
    QString marks(const QString& token)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token = '%1'").arg(token));
    }

    TestDb db{QString(), true};
};

} // namespace

TEST_F(UnitOfWorkTest, AllOrNothingWithItsMarker)
{
    UnitResult r = RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (1)")) && exec(QStringLiteral("INSERT INTO t VALUES (2)")); });
    EXPECT_EQ(r.outcome, UnitOutcome::Committed);
    EXPECT_EQ(r.token.size(), 32);
    EXPECT_EQ(count(), QStringLiteral("2"));
    EXPECT_EQ(marks(r.token), QStringLiteral("1"));
    EXPECT_EQ(RecheckUnit(r.token), UnitOutcome::Committed);

    // The second statement fails (its box shown): the first is undone.
    r = RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (3)")) && exec(QStringLiteral("INSERT INTO t VALUES (1)")); });
    EXPECT_EQ(r.outcome, UnitOutcome::NotCommitted);
    EXPECT_EQ(r.errNo, 1062);
    EXPECT_FALSE(r.connectionLost);
    EXPECT_EQ(count(), QStringLiteral("2"));
    EXPECT_EQ(marks(r.token), QStringLiteral("0"));
    EXPECT_EQ(RecheckUnit(r.token), UnitOutcome::NotCommitted);
    EXPECT_EQ(presenter().count(), 1);

    // A body that declines by itself.
    presenter().reset();
    r = RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (4)")) && false; });
    EXPECT_EQ(r.outcome, UnitOutcome::NotCommitted);
    EXPECT_EQ(r.errNo, 0);
    EXPECT_EQ(count(), QStringLiteral("2"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_FALSE(WriteDB().inTransaction());
}

// A statement of a unit that fails, or a value a unit refuses, is told only
// once the unit has ended: no box is up while it holds its locks; a unit run
// again after a deadlock tells only its last run's failures.
TEST_F(UnitOfWorkTest, ItsBoxesAreShownOnceItHasEnded)
{
    QList<bool> openWhenShown;
    presenter().onBox = [&](const msg::BoxRequest&) { openWhenShown << WriteDB().inTransaction(); };
    int runs = 0;
    const UnitResult r = RunUnitOfWork([&] {
        ++runs;
        ShowInfoMsg(QStringLiteral("run %1").arg(runs));
        if (runs == 1) return exec(QStringLiteral("CALL deadlock()"));
        return exec(QStringLiteral("INSERT INTO t VALUES (40)")) && exec(QStringLiteral("INSERT INTO t VALUES (40)"));
    });
    presenter().onBox = nullptr;
    EXPECT_EQ(r.outcome, UnitOutcome::NotCommitted);
    // The second run's writes went out with its COMMIT in one request; the
    // server refused one, which a run of its own cannot change: told from
    // that request.
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(presenter().count(), 2);
    EXPECT_EQ(presenter().texts().at(0), QStringLiteral("run 2"));
    EXPECT_TRUE(presenter().texts().at(1).startsWith(QStringLiteral("Error 1062 (")));
    EXPECT_EQ(openWhenShown, (QList<bool>{false, false}));
    EXPECT_EQ(count(), QStringLiteral("0"));
}

TEST_F(UnitOfWorkTest, ADeadlockRunsTheWholeUnitAgainQuietly)
{
    struct Case {
        const char* name;
        int deadlocks;   // the first runs that meet one
        int maxTries;
        UnitOutcome outcome;
        int runs;
    } cases[] = {
        {"once", 1, 5, UnitOutcome::Committed, 2},
        {"every time", 99, 3, UnitOutcome::NotCommitted, 3},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        int runs = 0;
        UnitOptions o;
        o.maxTries = c.maxTries;
        o.timeLimitMs = 0;   // the tries alone bound the runs here
        o.maxBackoffMs = 5;
        const UnitResult r = RunUnitOfWork(
            [&] {
                ++runs;
                if (!exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id))) return false;
                return runs > c.deadlocks || exec(QStringLiteral("CALL deadlock()"));
            },
            o);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = %1").arg(id)),
                  c.outcome == UnitOutcome::Committed ? QStringLiteral("1") : QStringLiteral("0"));
        if (c.outcome == UnitOutcome::NotCommitted) EXPECT_EQ(r.errNo, 1213);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
        ++id;
    }
}

// The write connection killed right before a chosen statement of the unit:
// nothing stays, the unit says so without a box, and the next unit runs.
TEST_F(UnitOfWorkTest, AKilledConnectionLeavesNothingAndIsToldOnce)
{
    for (const char* before : {"START TRANSACTION", "INSERT INTO unit_marks", "INSERT INTO t", "COMMIT"}) {
        SCOPED_TRACE(before);
        presenter().reset();
        bool armed = true;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (armed && sql.startsWith(QString::fromLatin1(before))) {
                armed = false;
                KillWriter();
            }
        });
        const UnitResult r = RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (20)")); });
        cMySQL::setStatementObserver(previous);
        EXPECT_FALSE(armed);
        EXPECT_EQ(r.outcome, UnitOutcome::NotCommitted);
        EXPECT_TRUE(r.connectionLost) << r.errorLine().toStdString();
        EXPECT_EQ(count(), QStringLiteral("0"));
        EXPECT_EQ(marks(r.token), QStringLiteral("0"));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
        EXPECT_FALSE(WriteDB().hasUnsettledDrop() && QString::fromLatin1(before) == QStringLiteral("COMMIT"));
    }
    EXPECT_TRUE(RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (21)")); }).committed());
    EXPECT_EQ(count(), QStringLiteral("1"));
}

// A single write outside a transaction lost with its connection: the
// settling asks what the server holds.
TEST_F(UnitOfWorkTest, ALostSingleWriteIsSettledByItsProbe)
{
    for (const bool killFirst : {true, false}) {
        SCOPED_TRACE(killFirst ? "killed before the write" : "written");
        if (killFirst) KillWriter();
        const bool ok = exec(QStringLiteral("INSERT INTO t VALUES (30)"));
        const auto probe = [&]() -> std::optional<bool> {
            const QString n = GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = 30"));
            return n.toInt() > 0;
        };
        EXPECT_EQ(SettleLostWrite(probe), ok ? UnitOutcome::Committed : UnitOutcome::NotCommitted);
        exec(QStringLiteral("DELETE FROM t"));
    }
}

// What names a server instance: two nodes started in the same second are two
// instances (their old threads are never killed on the other); a single
// server of the same host, port and id started later is that server started
// anew; a cluster node of the same host, port and id with another identity
// may be another node behind the same address, never taken for a restart;
// nor is a server whose kind could not be read.
TEST(ServerInstanceTest, NodesAreToldApartByWhatNamesThem)
{
    const ServerInstance node1{QStringLiteral("db"), 3306, 1, 1000, QStringLiteral("a1")};
    const ServerInstance single{QStringLiteral("db"), 3306, 1, 1000, QString()};
    const struct {
        const char* what;
        const ServerInstance& earlier;
        ServerInstance other;
        bool same, restart;
    } cases[] = {
        {"the same instance, its start read a second later", node1, {QStringLiteral("db"), 3306, 1, 1001, QStringLiteral("a1")}, true, false},
        {"another node of the same host, started in the same second", node1, {QStringLiteral("db"), 3307, 1, 1000, QStringLiteral("b2")}, false, false},
        {"another node with the same port on another host", node1, {QStringLiteral("db2"), 3306, 1, 1000, QStringLiteral("c3")}, false, false},
        {"a node of the same host, port and id with another identity, started later", node1,
         {QStringLiteral("db"), 3306, 1, 5000, QStringLiteral("d4")}, false, false},
        {"... started in the same second", node1, {QStringLiteral("db"), 3306, 1, 1000, QStringLiteral("e5")}, false, false},
        {"a single server where a node was", node1, {QStringLiteral("db"), 3306, 1, 5000, QString()}, false, false},
        {"the same single server started anew", single, {QStringLiteral("db"), 3306, 1, 5000, QString()}, false, true},
        {"the same single server, its start read a second later", single, {QStringLiteral("db"), 3306, 1, 1001, QString()}, true, false},
        {"another single server of the same host", single, {QStringLiteral("db"), 3307, 1, 5000, QString()}, false, false},
        {"a server of the same host, port and id whose kind could not be read, started later", single,
         {QStringLiteral("db"), 3306, 1, 5000, QString(), true}, false, false},
        {"a server that could not be read", node1, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.other.sameAs(c.earlier), c.same);
        EXPECT_EQ(c.other.restartOf(c.earlier), c.restart);
    }
}

namespace {

// Units of work whose writes go out through a loopback proxy, which sees
// each request (one round trip) and can cut one.
class UnitFramingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(proxy.ok());
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
        db.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        db.exec("INSERT INTO t VALUES (1)");
        presenter().reset();
    }
    void TearDown() override { DBClose(); }

    static bool exec(const QString& sql) { return SQLExecuteChecked(sql); }
    QString ids() { return db.value(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM t")); }
    QString marks(const QString& token)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token = '%1'").arg(token));
    }
    // The requests sent since the last call, each marker's token as "…".
    QStringList requests()
    {
        static const QRegularExpression token(QStringLiteral("'[0-9a-f]{20}(?:[0-9a-f]{12})?'"));
        QStringList out;
        for (const QByteArray& r : proxy.takeRequests()) out << QString::fromUtf8(r).replace(token, QStringLiteral("'…'"));
        return out;
    }

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
};

const QString kMarker = QStringLiteral("INSERT INTO unit_marks (token) VALUES ('…')");

QString joined(const QStringList& statements) { return statements.join(QStringLiteral(";\n")); }

} // namespace

// A unit costs the round trips of its body: the isolation level is the
// session's, START TRANSACTION and the marker ride with the first request, and
// a body that only writes goes out with its COMMIT in one request (the marker
// last). A body that reads, or reads back a write's rows, meets each answer
// in turn; a write the server refuses in the one request is told once from
// it, and the unit rolled back.
TEST_F(UnitFramingTest, EachUnitCostsTheRoundTripsOfItsBody)
{
    struct Case {
        const char* name;
        std::function<bool()> body;
        QStringList requests;
        UnitOutcome outcome;
        const char* ids;
        long errNo = 0;
        QStringList told = {};
    };
    const Case cases[] = {
        {"writes only",
         [] { return exec(QStringLiteral("INSERT INTO t VALUES (2)")) && exec(QStringLiteral("INSERT INTO t VALUES (3)")); },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (2)"),
                  QStringLiteral("INSERT INTO t VALUES (3)"), kMarker, QStringLiteral("COMMIT")})},
         UnitOutcome::Committed, "1,2,3"},
        {"a read first",
         [] { return GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM t")) == QStringLiteral("3")
                     && exec(QStringLiteral("INSERT INTO t VALUES (4)")); },
         {joined({QStringLiteral("START TRANSACTION"), kMarker, QStringLiteral("SELECT COUNT(*) FROM t")}),
          QStringLiteral("INSERT INTO t VALUES (4)"), QStringLiteral("COMMIT")},
         UnitOutcome::Committed, "1,2,3,4"},
        {"a write's rows read back",
         [] {
             long rows = 0;
             return SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (5)"), &rows) && rows == 1
                 && exec(QStringLiteral("INSERT INTO t VALUES (6)"));
         },
         {joined({QStringLiteral("START TRANSACTION"), kMarker, QStringLiteral("INSERT INTO t VALUES (5)")}),
          QStringLiteral("INSERT INTO t VALUES (6)"), QStringLiteral("COMMIT")},
         UnitOutcome::Committed, "1,2,3,4,5,6"},
        {"nothing written", [] { return true; }, {}, UnitOutcome::Committed, "1,2,3,4,5,6"},
        {"declined after a write", [] { return exec(QStringLiteral("INSERT INTO t VALUES (7)")) && false; }, {},
         UnitOutcome::NotCommitted, "1,2,3,4,5,6"},
        {"a write refused",
         [] { return exec(QStringLiteral("INSERT INTO t VALUES (8)")) && exec(QStringLiteral("INSERT INTO t VALUES (1)")); },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (8)"),
                  QStringLiteral("INSERT INTO t VALUES (1)"), kMarker, QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK")},
         UnitOutcome::NotCommitted, "1,2,3,4,5,6", 1062,
         {QStringLiteral("Error 1062 (Duplicate entry '1' for key 'PRIMARY')")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        requests();
        const UnitResult r = RunUnitOfWork(c.body);
        EXPECT_EQ(requests(), c.requests);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.errNo, c.errNo);
        EXPECT_EQ(ids(), QString::fromLatin1(c.ids));
        EXPECT_EQ(presenter().texts(), c.told);
        EXPECT_EQ(marks(r.token), QString::fromLatin1(r.committed() && !c.requests.isEmpty() ? "1" : "0"));
        EXPECT_FALSE(WriteDB().inTransaction());
    }
}

// A write refused in a unit's one request, by a refusal that running again
// cannot change (a lock wait that timed out, a value out of range, a clash
// its statement does not meet itself): the unit is rolled back and told once
// from that request, after one wait; the body runs once. Only a refusal its
// statement was sent to meet itself (a numbering clash) makes the body run
// again, statement by statement. Once another session's lock has gone, the
// same unit stores.
TEST_F(UnitFramingTest, ARefusalIsToldFromItsOneRequestAfterOneWait)
{
    db.exec("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL UNIQUE) ENGINE=InnoDB AUTO_INCREMENT=41");
    // Another user's session, whose open transaction holds rows.
    TestDb other(db.name(), false, TestDb::socket(), false);
    // A lock is waited for a second at the most.
    ASSERT_TRUE(exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")));
    const QString keyed = QStringLiteral("INSERT INTO unit_marks (token) SELECT CONCAT('…', LAST_INSERT_ID()) FROM DUAL "
                                         "WHERE ROW_COUNT() > 0");
    const QString lockWait = QStringLiteral("Error 1205 (Lock wait timeout exceeded; try restarting transaction)");
    struct Case {
        const char* name;
        const char* held;   // what the other session holds meanwhile; nullptr: nothing
        bool keyed;         // a keyed insert (RunInsertUnit)
        std::function<bool()> body;
        QStringList requests;
        int runs;
        long errNo;
        QStringList told;
        const char* ids;    // t's rows afterwards
        const char* keys;   // k's rows afterwards
    };
    const Case cases[] = {
        {"a value out of range", nullptr, false,
         [] { return exec(QStringLiteral("INSERT INTO t VALUES (2)")) && exec(QStringLiteral("INSERT INTO t VALUES (99999999999)")); },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (2)"),
                  QStringLiteral("INSERT INTO t VALUES (99999999999)"), kMarker, QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK")},
         1, 1264, {QStringLiteral("Error 1264 (Out of range value for column 'id' at row 1)")}, "1", ""},
        {"a clash its statement meets itself", nullptr, false,
         [] {
             if (SQLExecuteQuiet(QStringLiteral("INSERT INTO t VALUES (1)"), {1062})) return true;
             return WriteDB().err_no() == 1062 && exec(QStringLiteral("INSERT INTO t VALUES (2)"));
         },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (1)"), kMarker,
                  QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK"),
          joined({QStringLiteral("START TRANSACTION"), kMarker, QStringLiteral("INSERT INTO t VALUES (1)")}),
          QStringLiteral("INSERT INTO t VALUES (2)"), QStringLiteral("COMMIT")},
         2, 0, {}, "1,2", ""},
        {"a clash of a statement whose caller tells every failure itself", nullptr, false,
         [] {
             WriteDB().queryNoBox(QStringLiteral("INSERT INTO t VALUES (1)"));
             return WriteDB().err_no() == 0;
         },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (1)"), kMarker,
                  QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK")},
         1, 1062, {}, "1,2", ""},
        {"a lock wait", "START TRANSACTION; SELECT id FROM t WHERE id = 1 FOR UPDATE", false,
         [] { return exec(QStringLiteral("INSERT INTO t VALUES (8)")) && exec(QStringLiteral("UPDATE t SET id = 9 WHERE id = 1")); },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO t VALUES (8)"),
                  QStringLiteral("UPDATE t SET id = 9 WHERE id = 1"), kMarker, QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK")},
         1, 1205, {lockWait}, "1,2", ""},
        {"a lock wait of a keyed insert", "START TRANSACTION; INSERT INTO k (v) VALUES (7)", true,
         [] { return exec(QStringLiteral("INSERT INTO k (v) VALUES (7)")); },
         {joined({QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO k (v) VALUES (7)"), keyed,
                  QStringLiteral("COMMIT")}),
          QStringLiteral("ROLLBACK")},
         1, 1205, {lockWait}, "2,8,9", ""},
    };
    const auto keys = [&] { return db.value(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(v ORDER BY v), '') FROM k")); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held) other.exec(c.held);
        presenter().reset();
        requests();
        int runs = 0;
        long key = -1;
        const auto body = [&] {
            ++runs;
            return c.body();
        };
        const UnitResult r = c.keyed ? RunInsertUnit(body, &key) : RunUnitOfWork(body);
        EXPECT_EQ(requests(), c.requests);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(r.outcome, c.errNo ? UnitOutcome::NotCommitted : UnitOutcome::Committed);
        EXPECT_EQ(r.errNo, c.errNo);
        EXPECT_FALSE(r.connectionLost);
        EXPECT_EQ(presenter().texts(), c.told);
        EXPECT_EQ(ids(), QString::fromLatin1(c.ids));
        EXPECT_EQ(keys(), QString::fromLatin1(c.keys));
        if (c.keyed) EXPECT_EQ(key, 0);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token LIKE '%1%'").arg(r.token)),
                  QString::fromLatin1(r.committed() ? "1" : "0"));
        EXPECT_FALSE(WriteDB().inTransaction());
        if (!c.held) continue;
        // The other session's lock gone, the same unit stores, in one request.
        other.exec("ROLLBACK");
        presenter().reset();
        const UnitResult next = c.keyed ? RunInsertUnit(body, &key) : RunUnitOfWork(body);
        EXPECT_TRUE(next.committed()) << next.errorLine().toStdString();
        EXPECT_EQ(requests(), QStringList{c.requests.first()});
        EXPECT_EQ(presenter().count(), 0);
        if (c.keyed) EXPECT_EQ(key, db.value(QStringLiteral("SELECT id FROM k WHERE v = 7")).toLong());
    }
    EXPECT_EQ(ids(), QStringLiteral("2,8,9"));
    EXPECT_EQ(keys(), QStringLiteral("7"));
}

// A unit goes out in one request only on a server known to be no cluster
// node; one whose kind could not be read (the status that tells it refused)
// may be one: there each statement of the body goes out by itself. The
// connection stands either way, and says nothing.
TEST_F(UnitFramingTest, OneRequestOnlyOnAServerKnownToBeSingle)
{
    struct Case {
        const char* refused;   // statements the server refuses at the connect
        bool single;
    };
    const Case cases[] = {
        {"", true},
        {"GLOBAL_STATUS", true},      // the kind read another way
        {"WSREP_GCOMM_UUID", false},  // every way of reading the kind
        {"@@HOSTNAME", false},        // nothing of the server read
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        DBClose();
        presenter().reset();
        proxy.refuseStatementsHolding(c.refused);
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
        proxy.refuseStatementsHolding("");
        EXPECT_TRUE(WriteDB().isConnected());
        EXPECT_EQ(WriteDB().server().singleServer(), c.single);
        EXPECT_FALSE(WriteDB().server().clusterNode());
        requests();
        const QString first = QStringLiteral("INSERT INTO t VALUES (%1)").arg(id), second = QStringLiteral("INSERT INTO t VALUES (%1)").arg(id + 1);
        const UnitResult r = RunUnitOfWork([&] { return exec(first) && exec(second); });
        EXPECT_TRUE(r.committed()) << r.errorLine().toStdString();
        EXPECT_EQ(requests(), c.single ? QStringList{joined({QStringLiteral("START TRANSACTION"), first, second, kMarker,
                                                            QStringLiteral("COMMIT")})}
                                       : (QStringList{joined({QStringLiteral("START TRANSACTION"), kMarker, first}), second,
                                                      QStringLiteral("COMMIT")}));
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id IN (%1, %2)").arg(id).arg(id + 1)), QStringLiteral("2"));
        EXPECT_EQ(marks(r.token), QStringLiteral("1"));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
        id += 2;
    }
}

// The link a unit began on may be gone by its COMMIT and made again there,
// on a server of another kind: the unit's form is the new link's. Its kind
// read at the connect and again at the reconnect: one request; not read at
// the reconnect (the status that tells it refused, or nothing of the server
// read): each statement by itself, the opening and the marker with the
// first. The unit stored whole either way, an insert's key its own, and
// nothing told.
TEST_F(UnitFramingTest, TheFormIsChosenOnTheLinkTheUnitGoesOutOn)
{
    db.exec("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL UNIQUE) ENGINE=InnoDB AUTO_INCREMENT=41");
    const QString keyed = QStringLiteral("INSERT INTO unit_marks (token) SELECT CONCAT('…', LAST_INSERT_ID()) FROM DUAL "
                                         "WHERE ROW_COUNT() > 0");
    const QString start = QStringLiteral("START TRANSACTION"), commit = QStringLiteral("COMMIT");
    struct Case {
        const char* refused;   // statements the server refuses at the reconnect
        bool keyed;            // a keyed insert (RunInsertUnit), else two writes
        bool single;           // the kind read at the reconnect: a single server
    };
    const Case cases[] = {
        {"", false, true},
        {"", true, true},
        {"WSREP_GCOMM_UUID", false, false},
        {"WSREP_GCOMM_UUID", true, false},
        {"@@HOSTNAME", false, false},
        {"@@HOSTNAME", true, false},
    };
    int id = 10, v = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + (c.keyed ? ", keyed insert" : ", two writes"));
        DBClose();
        presenter().reset();
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
        ASSERT_TRUE(WriteDB().server().singleServer());
        const long before = WriteDB().thread_id();
        requests();
        // The link goes between the unit's start and its COMMIT: a body that
        // only writes sends nothing before its COMMIT.
        proxy.refuseStatementsHolding(c.refused);
        const QString first = QStringLiteral("INSERT INTO t VALUES (%1)").arg(id), second = QStringLiteral("INSERT INTO t VALUES (%1)").arg(id + 1);
        const QString insert = QStringLiteral("INSERT INTO k (v) VALUES (%1)").arg(v);
        bool linkGone = false;
        const auto body = [&] {
            if (c.keyed) {
                if (!exec(insert)) return false;
            } else if (!exec(first) || !exec(second)) {
                return false;
            }
            if (!linkGone) proxy.closeConnections();
            linkGone = true;
            return true;
        };
        long key = -1;
        const UnitResult r = c.keyed ? RunInsertUnit(body, &key) : RunUnitOfWork(body);
        proxy.refuseStatementsHolding("");
        EXPECT_TRUE(r.committed()) << r.errorLine().toStdString();
        EXPECT_NE(WriteDB().thread_id(), before);
        EXPECT_EQ(WriteDB().server().singleServer(), c.single);
        // The reconnect's own requests come first; the unit's from its opening on.
        const QStringList sent = requests();
        qsizetype opening = 0;
        while (opening < sent.size() && !sent.at(opening).startsWith(start)) ++opening;
        for (const QString& q : sent.mid(0, opening))
            for (const QString& statement : q.split(QStringLiteral(";\n")))
                EXPECT_TRUE(!statement.startsWith(QStringLiteral("INSERT")) && statement != commit) << q.toStdString();
        const QStringList expected =
            c.keyed ? (c.single ? QStringList{joined({start, insert, keyed, commit})}
                                : QStringList{joined({start, kMarker, insert}), commit})
                    : (c.single ? QStringList{joined({start, first, second, kMarker, commit})}
                                : QStringList{joined({start, kMarker, first}), second, commit});
        EXPECT_EQ(sent.mid(opening), expected);
        if (c.keyed) {
            const long made = db.value(QStringLiteral("SELECT id FROM k WHERE v = %1").arg(v)).toLong();
            EXPECT_GE(made, 41);
            EXPECT_EQ(key, made);
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token LIKE '%1%'").arg(r.token)),
                      QStringLiteral("1"));
        } else {
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id IN (%1, %2)").arg(id).arg(id + 1)), QStringLiteral("2"));
            EXPECT_EQ(marks(r.token), QStringLiteral("1"));
        }
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
        EXPECT_FALSE(WriteDB().inTransaction());
        id += 2;
        ++v;
    }
}

// Each request of a unit cut: the connection killed before it goes out, the
// COMMIT's request cut on its way, or its answer lost after the server
// committed. The unit is all or nothing, and says which without a box; the
// marker decides a lost answer. The same for a unit that goes out in one
// request and for one whose body reads.
TEST_F(UnitFramingTest, EveryRequestCutLeavesAllOrNothing)
{
    enum class Cut { KilledBefore, CommitCut, CommitAnswerLost };
    struct Case {
        const char* name;
        bool reads;
        Cut cut;
        const char* before;   // the statement the connection is killed before
        UnitOutcome outcome;
    };
    const Case cases[] = {
        {"one request, killed before it", false, Cut::KilledBefore, "START TRANSACTION", UnitOutcome::NotCommitted},
        {"one request, cut", false, Cut::CommitCut, "", UnitOutcome::NotCommitted},
        {"one request, answer lost", false, Cut::CommitAnswerLost, "", UnitOutcome::Committed},
        {"reading, killed before the first request", true, Cut::KilledBefore, "START TRANSACTION", UnitOutcome::NotCommitted},
        {"reading, killed before the write", true, Cut::KilledBefore, "INSERT INTO t", UnitOutcome::NotCommitted},
        {"reading, killed before COMMIT", true, Cut::KilledBefore, "COMMIT", UnitOutcome::NotCommitted},
        {"reading, COMMIT cut", true, Cut::CommitCut, "", UnitOutcome::NotCommitted},
        {"reading, COMMIT's answer lost", true, Cut::CommitAnswerLost, "", UnitOutcome::Committed},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        bool armed = c.cut == Cut::KilledBefore;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (armed && sql.startsWith(QString::fromLatin1(c.before))) {
                armed = false;
                KillWriter();
            }
        });
        if (c.cut == Cut::CommitCut) proxy.cutNextCommit();
        if (c.cut == Cut::CommitAnswerLost) proxy.dropNextCommitAnswer();
        const QString insert = QStringLiteral("INSERT INTO t VALUES (%1)").arg(id);
        const UnitResult r = RunUnitOfWork([&] {
            if (c.reads && GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = %1").arg(id)) != QStringLiteral("0"))
                return false;
            return exec(insert);
        });
        cMySQL::setStatementObserver(previous);
        EXPECT_FALSE(armed);
        if (c.cut != Cut::KilledBefore) EXPECT_TRUE(proxy.commitAnswerDropped());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.connectionLost) << r.errorLine().toStdString();
        const QString held = c.outcome == UnitOutcome::Committed ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = %1").arg(id)), held);
        EXPECT_EQ(marks(r.token), held);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
        EXPECT_FALSE(WriteDB().inTransaction());
        ++id;
    }
    // The connection serves the next unit.
    EXPECT_TRUE(RunUnitOfWork([&] { return exec(QStringLiteral("INSERT INTO t VALUES (99)")); }).committed());
}

// A unit of one insert whose key its caller wants goes out whole: its key
// comes back with the COMMIT's answer. Its marker follows the insert, names
// the key and is written only with the row, so that after a lost answer the
// server tells both whether the row is stored and its key, now or (the
// server gone) at the recheck. An insert adding no row stores nothing; one
// the server refuses is told once, from its one request.
TEST_F(UnitFramingTest, AnInsertsUnitGoesOutWholeAndItsKeyIsFoundAfterALostAnswer)
{
    db.exec("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL UNIQUE) ENGINE=InnoDB AUTO_INCREMENT=41");
    const QString nowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
    enum class Cut { None, KilledBefore, AnswerLost, AnswerLostServerGone };
    struct Case {
        const char* name;
        const char* insert;
        Cut cut;
        QStringList requests;   // without a cut
        UnitOutcome outcome;
        UnitOutcome recheck;    // after an unknown outcome, the server back
        int v;                  // the row stored (its v); 0: none
        long errNo = 0;
        QStringList told = {};
    };
    const QString keyed = QStringLiteral("INSERT INTO unit_marks (token) SELECT CONCAT('…', LAST_INSERT_ID()) FROM DUAL "
                                         "WHERE ROW_COUNT() > 0");
    const auto whole = [&](const char* insert) {
        return joined({QStringLiteral("START TRANSACTION"), QString::fromLatin1(insert), keyed, QStringLiteral("COMMIT")});
    };
    const UnitOutcome none = UnitOutcome::NotCommitted;
    const Case cases[] = {
        {"stored", "INSERT INTO k (v) VALUES (1)", Cut::None, {whole("INSERT INTO k (v) VALUES (1)")},
         UnitOutcome::Committed, none, 1},
        {"no row added", "INSERT INTO k (v) SELECT 2 FROM DUAL WHERE FALSE", Cut::None,
         {whole("INSERT INTO k (v) SELECT 2 FROM DUAL WHERE FALSE")}, UnitOutcome::NotCommitted, none, 0},
        {"refused", "INSERT INTO k (v) VALUES (1)", Cut::None,
         {whole("INSERT INTO k (v) VALUES (1)"), QStringLiteral("ROLLBACK")},
         UnitOutcome::NotCommitted, none, 0, 1062, {QStringLiteral("Error 1062 (Duplicate entry '1' for key 'v')")}},
        {"killed before it", "INSERT INTO k (v) VALUES (3)", Cut::KilledBefore, {}, UnitOutcome::NotCommitted, none, 0},
        {"answer lost", "INSERT INTO k (v) VALUES (4)", Cut::AnswerLost, {}, UnitOutcome::Committed, none, 4},
        {"answer lost, the server gone", "INSERT INTO k (v) VALUES (5)", Cut::AnswerLostServerGone, {},
         UnitOutcome::Unknown, UnitOutcome::Committed, 5},
        {"no row added, the answer lost, the server gone", "INSERT INTO k (v) SELECT 6 FROM DUAL WHERE FALSE",
         Cut::AnswerLostServerGone, {}, UnitOutcome::Unknown, UnitOutcome::NotCommitted, 0},
    };
    static const QRegularExpression token(QStringLiteral("'[0-9a-f]{20}(?:[0-9a-f]{12})?'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        proxy.takeRequests();
        bool armed = c.cut == Cut::KilledBefore;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (armed && sql.startsWith(QStringLiteral("START TRANSACTION"))) {
                armed = false;
                KillWriter();
            }
        });
        if (c.cut == Cut::AnswerLost) proxy.dropNextCommitAnswer();
        if (c.cut == Cut::AnswerLostServerGone) proxy.dropNextCommitAnswer(nowhere);
        long key = -1;
        const QString insert = QString::fromLatin1(c.insert);
        const UnitResult r = RunInsertUnit([&] { return exec(insert); }, &key);
        cMySQL::setStatementObserver(previous);
        QStringList sent;
        for (const QByteArray& q : proxy.takeRequests()) sent << QString::fromUtf8(q).replace(token, QStringLiteral("'…'"));
        if (c.cut == Cut::None) {
            EXPECT_EQ(sent, c.requests);
            EXPECT_EQ(r.errNo, c.errNo);
        } else if (c.cut != Cut::KilledBefore) {
            EXPECT_EQ(sent.value(0), whole(c.insert));
        }
        EXPECT_FALSE(armed);
        EXPECT_EQ(r.outcome, c.outcome);
        // The key the server gave the row, as it holds it (none: 0).
        const long made = c.v ? db.value(QStringLiteral("SELECT id FROM k WHERE v = %1").arg(c.v)).toLong() : 0;
        if (c.v) EXPECT_GE(made, 41);
        EXPECT_EQ(r.connectionLost, c.cut != Cut::None);
        EXPECT_EQ(presenter().texts(), c.told);
        EXPECT_FALSE(WriteDB().inTransaction());
        EXPECT_EQ(r.token.size(), 20);
        if (r.unknown()) {
            // Nothing known yet; the server back, the recheck finds it.
            EXPECT_EQ(key, 0);
            proxy.setBackend(TestDb::socket());
            ASSERT_TRUE(r.recheck);
            ASSERT_TRUE(r.storedKey);
            EXPECT_EQ(r.storedKey(), 0);
            EXPECT_EQ(r.recheck(), c.recheck);
            EXPECT_EQ(r.storedKey(), made);
        } else {
            EXPECT_EQ(key, made);
            EXPECT_FALSE(r.storedKey);
        }
        // The marker is there with the row only, and names its key.
        const QString marker = db.value(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(token), '') FROM unit_marks WHERE token LIKE '%1%'")
                                            .arg(r.token));
        EXPECT_EQ(marker, c.v ? r.token + QString::number(made) : QString());
    }
    // What was stored, once each; nothing of the rest.
    EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(v ORDER BY v) FROM k")), QStringLiteral("1,4,5"));
}
