// The writers' race on a three-node Galera cluster on loopback: eight users,
// spread over the nodes, each a process with a connection of its own, number
// customers and write statements, estimates and tax invoices with their lines,
// turn statements into invoices (units of work, run again when a
// certification failure undoes them) and add cash-book lines, all at once
// and all of the same user code, so that every series is contended. Nothing
// is lost, no line stands under a wrong header, and every node holds the same.
#include "GaleraCluster.h"
#include "LoopbackProxy.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "documents/StoredDocument.h"
#include "statements/SaleStore.h"

#include <QByteArray>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kWriters = 8;
constexpr int kEach = 20;

// When the test has failed: each node's cluster state and the end of its
// error log, to tell the program's fault from a node the cluster lost.
struct StatusOnFailure {
    testsupport::GaleraCluster& cluster;
    ~StatusOnFailure()
    {
        if (::testing::Test::HasFailure()) std::cerr << "the cluster at the failure:\n" << cluster.status() << std::flush;
    }
};

// A connection to one node whose reads wait until the node has applied
// everything the cluster committed before them.
struct CaughtUpNode : testsupport::TestDb {
    CaughtUpNode(const QString& db, const QByteArray& socket) : TestDb(db, false, QString::fromLatin1(socket), false)
    {
        exec("SET SESSION wsrep_sync_wait = 1");
    }
};

} // namespace

TEST(GaleraRace, WritersOnThreeNodesLoseNothingAndEveryNodeAgrees)
{
    testsupport::GaleraCluster cluster;
    const StatusOnFailure statusOnFailure{cluster};
    ASSERT_EQ(cluster.sockets().size(), 3);
    // Made on node 1, the database reaches the others.
    const QString db = QStringLiteral("race");
    testsupport::TestDb first(db, true, QString::fromLatin1(cluster.sockets()[0]), true);
    // The customer every document names (letters keep it out of the numbering).
    first.exec("INSERT INTO customer (code, compname) VALUES ('K00001', 'race')");
    // Every node has applied the database before a writer starts on it: a
    // node that lags behind node 1 would not hold yet the office and the
    // customer the writers' rows name, and such a row stores nothing.
    for (const QByteArray& socket : cluster.sockets()) {
        CaughtUpNode node(db, socket);
        ASSERT_EQ(node.value(QStringLiteral("SELECT COUNT(*) FROM customer WHERE code = 'K00001'")), QStringLiteral("1"));
    }

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(DOCUMENT_WRITER),
                 {QStringLiteral("race"), QString::fromLatin1(cluster.sockets()[w % 3]), db,
                  QString::number(kEach), QStringLiteral("w%1").arg(w)});
        writers.push_back(std::move(p));
    }
    const QByteArray each = QByteArray::number(kEach);
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        EXPECT_EQ(p->readAllStandardOutput().trimmed(), each + ' ' + each + ' ' + each + ' ' + each + ' ' + each + ' ' + each);
    }

    const QString n = QString::number(kWriters * kEach);
    const struct {
        const char* what;
        const char* sql;
        QString expected;
    } checks[] = {
        // Customers numbered 000001 … without a gap.
        {"customers", "SELECT CONCAT(COUNT(*), '/', MAX(code)) FROM customer WHERE code <> 'K00001'",
         n + QLatin1Char('/') + n.rightJustified(6, QLatin1Char('0'))},
        {"statements with three lines each",
         "SELECT COUNT(*) FROM sale_m m WHERE (SELECT COUNT(*) FROM sale_d d WHERE d.code = m.code) = 3", n},
        {"statement lines under their own header",
         "SELECT COUNT(*) FROM sale_d d JOIN sale_m m ON m.code = d.code WHERE d.pname LIKE CONCAT(m.bigo, '-_')",
         QString::number(3 * kWriters * kEach)},
        {"estimates with three lines each",
         "SELECT COUNT(*) FROM estimate_m m WHERE (SELECT COUNT(*) FROM estimate_d d WHERE d.mcode = m.code) = 3", n},
        {"estimate lines under their own header",
         "SELECT COUNT(*) FROM estimate_d d JOIN estimate_m m ON m.code = d.mcode WHERE d.pname LIKE CONCAT(m.title, '-_')",
         QString::number(3 * kWriters * kEach)},
        {"typed invoices with their two lines",
         "SELECT COUNT(*) FROM taxlist_m m WHERE m.immd = 1 AND (SELECT COUNT(*) FROM taxlist_d d WHERE d.code = m.code "
         "AND d.pname LIKE CONCAT(m.bigo, '-_')) = 2 AND (SELECT COUNT(*) FROM taxlist_d d WHERE d.code = m.code) = 2",
         n},
        {"statements made into their own invoice",
         "SELECT COUNT(*) FROM sale_m s JOIN taxlist_m m ON m.code = s.taxlistno JOIN taxlist_d d ON d.code = m.code "
         "WHERE m.immd = 0 AND m.bigo = s.bigo AND d.pname LIKE CONCAT(s.bigo, '-1%')",
         n},
        {"invoices made from statements", "SELECT COUNT(*) FROM taxlist_m WHERE immd = 0", n},
        {"cash-book lines", "SELECT COUNT(DISTINCT detail) FROM cashbook", n},
    };
    QStringList sums;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        CaughtUpNode node(db, cluster.sockets()[i]);
        for (const auto& c : checks) EXPECT_EQ(node.value(QString::fromLatin1(c.sql)), c.expected) << c.what;
        QString sum;
        for (const char* table : {"customer", "sale_m", "sale_d", "estimate_m", "estimate_d", "taxlist_m", "taxlist_d", "cashbook"})
            sum += node.value(QStringLiteral("CHECKSUM TABLE ") + QString::fromLatin1(table), 1) + QLatin1Char(' ');
        sums << sum;
    }
    EXPECT_EQ(sums[1], sums[0]);
    EXPECT_EQ(sums[2], sums[0]);
}

// One statement on two nodes, and a COMMIT whose answer is lost while the
// address the program connects to moves to another node.
TEST(GaleraCluster, OneDocumentOnTwoNodesAndACommitLostBehindAMovedAddress)
{
    testsupport::GaleraCluster cluster;
    const StatusOnFailure statusOnFailure{cluster};
    ASSERT_EQ(cluster.sockets().size(), 3);
    const QString db = QStringLiteral("onedoc");
    const QString node1 = QString::fromLatin1(cluster.sockets()[0]), node2 = QString::fromLatin1(cluster.sockets()[1]);
    testsupport::TestDb first(db, true, node1, true);
    first.execText(QStringLiteral("INSERT INTO customer (code, compname) VALUES ('000001', '가나상사');"
                                  "INSERT INTO sale_m (code, ccode, dealdate) VALUES ('240520070001', '000001', '2024-05-20');"
                                  "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES "
                                  "('240520070001', 1, 'a', 1, 1000, 1000, 100), ('240520070001', 2, 'b', 1, 1000, 1000, 100),"
                                  "('240520070001', 3, 'c', 1, 1000, 1000, 100)"));
    CaughtUpNode second(db, cluster.sockets()[1]);
    ASSERT_EQ(second.value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("3"));
    const auto lines = [](testsupport::TestDb& node) {
        return node.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname) ORDER BY seq) FROM sale_d"));
    };
    const auto line = [](const char* item) {
        statements::SaleLine l;
        l.pname = QString::fromLatin1(item);
        l.qnt = Decimal::fromInt(1);
        l.price = l.amount = Decimal::fromInt(1000);
        return statements::SaleLineValues(l);
    };

    {
        SCOPED_TRACE("user A on node 1 deletes line 2 while user B on node 2 edits it");
        ASSERT_TRUE(DBInit(node2, QStringLiteral("root"), QString(), db));
        cMySQL connA;
        ASSERT_TRUE(connA.real_connect(node1, QStringLiteral("root"), QString(), db, 3306, QString(), 0, true));
        documents::StoredDocument docA(documents::StatementTables()), docB(documents::StatementTables());
        ASSERT_EQ(docB.load(QStringLiteral("240520070001")), documents::StoredDocument::Read::Found);
        std::atomic<std::thread::id> aThread;
        std::atomic<bool> aAtCommit{false}, bDone{false};
        int aCommits = 0;
        // A stops right before its first COMMIT until B has committed on node 2.
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (std::this_thread::get_id() != aThread || sql != QStringLiteral("COMMIT") || aCommits++ > 0) return;
            aAtCommit = true;
            while (!bDone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        documents::ChangeResult a;
        std::thread userA([&] {
            aThread = std::this_thread::get_id();
            UseConnection use(connA);
            if (docA.load(QStringLiteral("240520070001")) == documents::StoredDocument::Read::Found) a = docA.deleteLine(2);
            aAtCommit = true;
        });
        while (!aAtCommit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const documents::ChangeResult b = docB.updateLine(2, line("B"));
        bDone = true;
        userA.join();
        cMySQL::setStatementObserver(previous);
        // The cluster lets one of them commit; A's unit, run again after its
        // certification failed, meets B's revision and writes nothing.
        EXPECT_TRUE(b.done());
        EXPECT_EQ(a.outcome, documents::Change::Stale);
        for (const QByteArray& socket : cluster.sockets()) {
            CaughtUpNode node(db, socket);
            EXPECT_EQ(lines(node), QStringLiteral("1:a,2:B,3:c"));
        }
        DBClose();
    }

    {
        SCOPED_TRACE("a COMMIT on node 1 whose answer is lost, the address then on node 2, which lags");
        testsupport::LoopbackProxy proxy(node1);
        ASSERT_TRUE(proxy.ok());
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db));
        testsupport::TestDb lagging(db, false, node2, false);
        lagging.exec("SET GLOBAL wsrep_provider_options = 'repl.causal_read_timeout=PT2S'");
        lagging.exec("FLUSH TABLES WITH READ LOCK");
        proxy.dropNextCommitAnswer(node2);
        const UnitResult r =
            RunUnitOfWork([] { return SQLExecuteChecked(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0099', 'x')")); });
        EXPECT_TRUE(proxy.commitAnswerDropped());
        // Node 1 holds the unit; node 2, held back, cannot tell yet: never
        // "not committed", and the old thread on node 1 is not looked for there.
        EXPECT_EQ(first.value(QStringLiteral("SELECT COUNT(*) FROM pclass WHERE code = '0099'")), QStringLiteral("1"));
        EXPECT_EQ(r.outcome, UnitOutcome::Unknown);
        lagging.exec("UNLOCK TABLES");
        // Once the node has caught up, asking again finds the unit; the
        // connection keeps the catch-up setting it had.
        ASSERT_TRUE(SQLExecuteChecked(QStringLiteral("SET SESSION wsrep_sync_wait = 2")));
        EXPECT_EQ(RecheckUnit(r.token), UnitOutcome::Committed);
        EXPECT_EQ(GetSQLResult(QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")), QStringLiteral("2"));
        EXPECT_EQ(testsupport::presenter().count(), 0) << testsupport::presenter().texts().join(QLatin1Char('|')).toStdString();
        DBClose();
    }
}

// On a cluster node another node's write may abort a transaction between two
// statements of one request (a brute-force abort), and the statements after
// it then run by themselves, each committed at once, with the COMMIT at the
// end answering OK: a unit told stored of which a part is lost. There a unit
// sends each statement of its body in a request of its own, so that each
// meets the abort; START TRANSACTION and the marker still ride with the
// first, and many users numbering at once each store their row once.
TEST(GaleraRace, AUnitOnANodeSendsEachWriteByItself)
{
    testsupport::GaleraCluster cluster;
    const StatusOnFailure statusOnFailure{cluster};
    ASSERT_EQ(cluster.sockets().size(), 3);
    const QString db = QStringLiteral("framing");
    testsupport::TestDb first(db, true, QString::fromLatin1(cluster.sockets()[0]), true);
    first.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    // A row every unit counts up: units on different nodes conflict there.
    first.exec("CREATE TABLE c (k INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
    first.exec("INSERT INTO c VALUES (1, 0)");
    // Every node has applied the tables before a user starts on it: on a node
    // that lags behind node 1 a unit would meet no table t, or count up in a
    // table c that does not hold its row yet (an UPDATE of no row is no error).
    for (const QByteArray& socket : cluster.sockets()) {
        CaughtUpNode node(db, socket);
        ASSERT_EQ(node.value(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM t), '/', (SELECT n FROM c WHERE k = 1))")),
                  QStringLiteral("0/0"));
    }
    testsupport::LoopbackProxy proxy(QString::fromLatin1(cluster.sockets()[0]));
    ASSERT_TRUE(proxy.ok());
    ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db));
    proxy.takeRequests();
    const UnitResult r = RunUnitOfWork([] {
        return SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (1)")) && SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (2)"));
    });
    EXPECT_TRUE(r.committed());
    QStringList sent;
    for (const QByteArray& q : proxy.takeRequests()) sent << QString::fromUtf8(q).replace(r.token, QStringLiteral("…"));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("START TRANSACTION;\nINSERT INTO unit_marks (token) VALUES ('…');\nINSERT INTO t VALUES (1)"),
                                 QStringLiteral("INSERT INTO t VALUES (2)"), QStringLiteral("COMMIT")}));

    // An insert whose key its caller wants, there too statement by statement:
    // its key read from the insert's own answer, also when the COMMIT's is
    // lost; an insert that adds no row is told not stored, never stored
    // under key 0.
    first.exec("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL UNIQUE) ENGINE=InnoDB");
    const struct {
        const char* name;
        const char* insert;
        bool answerLost;
        const char* end;   // the unit's last request
        UnitOutcome outcome;
        int v;   // the row stored (its v); 0: none
    } inserts[] = {
        {"stored", "INSERT INTO k (v) VALUES (1)", false, "COMMIT", UnitOutcome::Committed, 1},
        {"no row added", "INSERT INTO k (v) SELECT 2 FROM DUAL WHERE FALSE", false, "ROLLBACK", UnitOutcome::NotCommitted, 0},
        {"the COMMIT's answer lost", "INSERT INTO k (v) VALUES (3)", true, "COMMIT", UnitOutcome::Committed, 3},
    };
    for (const auto& c : inserts) {
        SCOPED_TRACE(c.name);
        testsupport::presenter().reset();
        proxy.takeRequests();
        if (c.answerLost) proxy.dropNextCommitAnswer();
        long key = -1;
        const QString insert = QString::fromLatin1(c.insert);
        const UnitResult one = RunInsertUnit([&] { return SQLExecuteChecked(insert); }, &key);
        QStringList requests;
        for (const QByteArray& q : proxy.takeRequests()) requests << QString::fromUtf8(q).replace(one.token, QStringLiteral("…"));
        EXPECT_EQ(requests.mid(0, 2), (QStringList{QStringLiteral("START TRANSACTION;\nINSERT INTO unit_marks (token) VALUES ('…');\n")
                                                       + insert,
                                                   QString::fromLatin1(c.end)}));
        EXPECT_EQ(one.outcome, c.outcome);
        EXPECT_EQ(one.connectionLost, c.answerLost);
        if (!c.answerLost) EXPECT_EQ(one.errNo, 0) << one.errorLine().toStdString();
        const long made = c.v ? first.value(QStringLiteral("SELECT id FROM k WHERE v = %1").arg(c.v)).toLong() : 0;
        if (c.v) EXPECT_GT(made, 0);
        EXPECT_EQ(key, made);
        EXPECT_EQ(first.value(QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token = '%1'").arg(one.token)),
                  QString::fromLatin1(c.v ? "1" : "0"));
        EXPECT_EQ(testsupport::presenter().count(), 0) << testsupport::presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(WriteDB().inTransaction());
    }
    EXPECT_EQ(first.value(QStringLiteral("SELECT GROUP_CONCAT(v ORDER BY v) FROM k")), QStringLiteral("1,3"));
    DBClose();

    // Users on every node, each unit two rows of its own and the count all
    // units share: every unit told stored is stored whole, once.
    constexpr int kUsers = 24, kUnits = 10;
    std::atomic<int> told{0};
    std::vector<std::thread> users;
    for (int u = 0; u < kUsers; ++u) {
        users.emplace_back([&, u] {
            cMySQL conn;
            if (!conn.real_connect(QString::fromLatin1(cluster.sockets()[u % 3]), QStringLiteral("root"), QString(), db, 3306,
                                   QString(), 0, true))
                return;
            UseConnection use(conn);
            for (int k = 0; k < kUnits; ++k) {
                const int id = 1000 + u * 100 + k;
                UnitOptions o;
                o.db = &conn;
                o.timeLimitMs = 60000;
                const UnitResult one = RunUnitOfWork(
                    [&] {
                        return SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id))
                            && SQLExecuteChecked(QStringLiteral("UPDATE c SET n = n + 1 WHERE k = 1"))
                            && SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id + 50));
                    },
                    o);
                if (one.committed()) ++told;
            }
        });
    }
    for (std::thread& t : users) t.join();
    CaughtUpNode node(db, cluster.sockets()[1]);
    // Every unit stored whole (both of its rows) and none in part.
    EXPECT_EQ(node.value(QStringLiteral("SELECT COUNT(*) FROM t a WHERE a.id >= 1000 AND MOD(a.id, 100) < 50 AND "
                                        "EXISTS (SELECT 1 FROM t b WHERE b.id = a.id + 50)")),
              QString::number(told.load()));
    EXPECT_EQ(node.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id >= 1000")), QString::number(2 * told.load()));
    EXPECT_EQ(node.value(QStringLiteral("SELECT n FROM c")), QString::number(told.load()));
    EXPECT_EQ(told.load(), kUsers * kUnits);
}

// An address that moves between units from a single server to a cluster
// node and back (a moved address, a proxy's failover), each user behind an
// address of its own, the users of a round on all three nodes at once, each
// unit two rows of its own and the count all units share. A unit's link,
// found gone at its COMMIT, is made again there on the other server: no unit
// goes out in one request to a node, a unit begun and sent on the single
// server goes out in one request, and every unit told stored is stored
// whole, once, on the server it went to, and no other.
TEST(GaleraRace, AUnitsFormIsTheOneOfTheServerItGoesTo)
{
    testsupport::GaleraCluster cluster;
    const StatusOnFailure statusOnFailure{cluster};
    ASSERT_EQ(cluster.sockets().size(), 3);
    const QString db = QStringLiteral("galera_moved");
    testsupport::TestDb single(db, true, testsupport::TestDb::socket(), true);
    testsupport::TestDb first(db, true, QString::fromLatin1(cluster.sockets()[0]), true);
    for (testsupport::TestDb* server : {&single, &first}) {
        server->exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        server->exec("CREATE TABLE c (k INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
        server->exec("INSERT INTO c VALUES (1, 0)");
    }
    for (const QByteArray& socket : cluster.sockets()) {
        CaughtUpNode node(db, socket);
        ASSERT_EQ(node.value(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM t), '/', (SELECT n FROM c WHERE k = 1))")),
                  QStringLiteral("0/0"));
    }

    constexpr int kUsers = 12, kRounds = 8, kUnits = 2, kPhases = 2 * kRounds;
    std::vector<std::unique_ptr<testsupport::LoopbackProxy>> proxies;
    for (int u = 0; u < kUsers; ++u) {
        proxies.push_back(std::make_unique<testsupport::LoopbackProxy>(testsupport::TestDb::socket()));
        ASSERT_TRUE(proxies.back()->ok());
    }
    // Between two phases every address moves, and the links made through it
    // go: to node 1, 2 or 3 by user for an odd phase, back to the single
    // server for an even one.
    int phase = 0;
    std::barrier moved(kUsers, [&]() noexcept {
        ++phase;
        for (int u = 0; u < kUsers; ++u) {
            proxies[u]->setBackend(phase % 2 ? QString::fromLatin1(cluster.sockets()[u % 3]) : testsupport::TestDb::socket());
            proxies[u]->closeConnections();
        }
    });

    struct Unit {
        bool told = false;          // told stored
        bool onNode = false;        // sent on a link to a cluster node
        bool beganSingle = false;   // begun on a link known to be a single server
        QStringList requests;       // every request of the unit, a reconnect's too
    };
    // Unit k of phase p of user u: rows 10 i + 1 and 10 i + 2.
    std::vector<Unit> units(kUsers * kPhases * kUnits);
    const auto index = [](int u, int p, int k) { return (u * kPhases + p) * kUnits + k; };
    std::vector<std::thread> users;
    for (int u = 0; u < kUsers; ++u) {
        users.emplace_back([&, u] {
            cMySQL conn;
            const bool connected =
                conn.real_connect(proxies[u]->address(), QStringLiteral("root"), QString(), db, 3306, QString(), 0, true);
            UseConnection use(conn);
            for (int p = 0; p < kPhases; ++p) {
                for (int k = 0; connected && k < kUnits; ++k) {
                    Unit& unit = units[index(u, p, k)];
                    const int id = 10 * index(u, p, k);
                    UnitOptions o;
                    o.db = &conn;
                    o.timeLimitMs = 60000;
                    unit.beganSingle = conn.server().singleServer();
                    proxies[u]->takeRequests();
                    const UnitResult r = RunUnitOfWork(
                        [&] {
                            return SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id + 1))
                                && SQLExecuteChecked(QStringLiteral("UPDATE c SET n = n + 1 WHERE k = 1"))
                                && SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id + 2));
                        },
                        o);
                    unit.told = r.committed();
                    unit.onNode = conn.server().clusterNode();
                    for (const QByteArray& q : proxies[u]->takeRequests())
                        unit.requests << QString::fromUtf8(q).replace(r.token, QStringLiteral("…"));
                }
                moved.arrive_and_wait();
            }
        });
    }
    for (std::thread& t : users) t.join();

    const QString whole = QStringLiteral("START TRANSACTION;\nINSERT INTO t VALUES (%1);\nUPDATE c SET n = n + 1 WHERE k = 1;\n"
                                         "INSERT INTO t VALUES (%2);\nINSERT INTO unit_marks (token) VALUES ('…');\nCOMMIT");
    QStringList onSingle, onNodes;
    int told = 0, toNodes = 0;
    for (int u = 0; u < kUsers; ++u) {
        for (int p = 0; p < kPhases; ++p) {
            for (int k = 0; k < kUnits; ++k) {
                const Unit& unit = units[index(u, p, k)];
                const int id = 10 * index(u, p, k);
                SCOPED_TRACE(QStringLiteral("user %1, phase %2, unit %3").arg(u).arg(p).arg(k).toStdString());
                EXPECT_EQ(unit.onNode, p % 2 == 1);
                if (unit.onNode) {
                    ++toNodes;
                    for (const QString& q : unit.requests)
                        EXPECT_FALSE(q.split(QStringLiteral(";\n")).size() > 1 && q.split(QStringLiteral(";\n")).contains(QStringLiteral("COMMIT")))
                            << q.toStdString();
                } else if (unit.beganSingle) {
                    EXPECT_EQ(unit.requests, QStringList{whole.arg(id + 1).arg(id + 2)});
                }
                if (!unit.told) continue;
                ++told;
                (unit.onNode ? onNodes : onSingle) << QString::number(id + 1) << QString::number(id + 2);
            }
        }
    }
    // Every unit stored: a certification failure runs it again.
    EXPECT_EQ(told, kUsers * kPhases * kUnits);
    EXPECT_EQ(toNodes, kUsers * kRounds * kUnits);
    const auto sorted = [](QStringList ids) {
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return ids.join(QLatin1Char(','));
    };
    const QString idsSql = QStringLiteral("SELECT IFNULL(GROUP_CONCAT(id ORDER BY id), '') FROM t");
    single.exec("SET SESSION group_concat_max_len = 1000000");
    EXPECT_EQ(single.value(idsSql), sorted(onSingle));
    EXPECT_EQ(single.value(QStringLiteral("SELECT n FROM c")), QString::number(onSingle.size() / 2));
    for (const QByteArray& socket : cluster.sockets()) {
        SCOPED_TRACE(socket.toStdString());
        CaughtUpNode node(db, socket);
        node.exec("SET SESSION group_concat_max_len = 1000000");
        EXPECT_EQ(node.value(idsSql), sorted(onNodes));
        EXPECT_EQ(node.value(QStringLiteral("SELECT n FROM c")), QString::number(onNodes.size() / 2));
    }
}
