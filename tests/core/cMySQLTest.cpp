// The MySQL client class and its record set against the real test server.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/cMySQL.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <thread>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sAppName = QStringLiteral("앱제목");
        ASSERT_TRUE(conn.real_connect(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        ASSERT_EQ(presenter().count(), 0);
    }
    TestDb db;
    cMySQL conn;
};

QStringList columnNames(const Recordset& rs)
{
    QStringList out;
    for (const auto& c : rs.columns()) out << c.name;
    return out;
}

// Kills a server thread from a connection of its own.
void killThread(long id)
{
    MYSQL* m = mysql_init(nullptr);
    ASSERT_TRUE(mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, TestDb::socket().toUtf8().constData(), 0));
    const QByteArray q = "KILL " + QByteArray::number(qlonglong(id));
    mysql_real_query(m, q.constData(), q.size());
    mysql_close(m);
}

} // namespace

TEST_F(ClientTest, Cp949TextRoundTripsByteExact)
{
    db.exec("CREATE TABLE t (v VARCHAR(40) COLLATE latin1_bin)");
    // ₩ has no CP949 form of its own and is stored as ￦ (A3DC).
    EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES ('똠가￦ aB'), ('₩')")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 2);
    EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(HEX(v) ORDER BY v) FROM t")),
              QStringLiteral("8C63B0A1A3DC206142,A3DC"));
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT v FROM t WHERE v LIKE '똠%'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(QStringLiteral("V")).Value(), QStringLiteral("똠가￦ aB"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ClientTest, ValuesNullBlanksAndPosition)
{
    db.exec("CREATE TABLE t (id INT, v VARCHAR(20), d DATE, n DECIMAL(10,2))");
    db.exec("INSERT INTO t VALUES (1, 'abc   ', '2024-01-31', 1.5), (2, '  x', NULL, NULL), (3, NULL, NULL, -2)");
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT id, v, d, n FROM t ORDER BY id"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(conn.affected_rows(), 3);
    EXPECT_FALSE(rs->isBOF());
    EXPECT_EQ(rs->value(0), QStringLiteral("1"));   // stands on the first row without a move
    EXPECT_EQ((*rs)[QStringLiteral("v")], QStringLiteral("abc"));
    EXPECT_EQ((*rs)[QStringLiteral("d")], QStringLiteral("2024-01-31"));
    EXPECT_EQ((*rs)[QStringLiteral("n")], QStringLiteral("1.50"));
    rs->MoveNext();
    EXPECT_EQ((*rs)[QStringLiteral("v")], QStringLiteral("  x"));
    EXPECT_EQ((*rs)[QStringLiteral("d")], QString());
    rs->MoveNext();
    EXPECT_EQ((*rs)[QStringLiteral("v")], QString());
    rs->MoveNext();
    EXPECT_TRUE(rs->isEOF());
    EXPECT_THROW(rs->value(0), AppError);
    EXPECT_THROW(rs->Fields(QStringLiteral("nosuch")), AppError);
    rs->MovePrevious();
    EXPECT_EQ(rs->value(0), QStringLiteral("3"));

    // An empty result keeps its columns; an UPDATE answers none with its count.
    rs = conn.query(QStringLiteral("SELECT id AS code, v AS name FROM t WHERE id > 9"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(columnNames(*rs), (QStringList{QStringLiteral("code"), QStringLiteral("name")}));
    EXPECT_TRUE(rs->isEOF());
    EXPECT_TRUE(rs->isBOF());
    EXPECT_EQ(conn.affected_rows(), 0);
    EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET v = 'z' WHERE id < 3")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 2);
    // A statement is sent only up to a NUL character.
    EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET v = 'y' WHERE id = 1") + QChar(0) + QStringLiteral(" OR 1=1")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 1);
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ClientTest, DuplicateColumnNames)
{
    db.exec("CREATE TABLE a (code INT, name VARCHAR(5)); CREATE TABLE b (code INT); CREATE TABLE c (code INT)");
    db.exec("INSERT INTO a VALUES (1, 'n'); INSERT INTO b VALUES (2); INSERT INTO c VALUES (3)");
    struct Case { const char* sql; QStringList names; } cases[] = {
        {"SELECT a.code, b.code, a.name FROM a, b", {"a.code", "b.code", "name"}},
        {"SELECT a.code, b.code, c.code FROM a, b, c", {"a.code", "b.code", "code"}},
        {"SELECT x.code, y.code FROM a x, b y", {"x.code", "y.code"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        RecordsetPtr rs = conn.query(QString::fromLatin1(c.sql));
        ASSERT_TRUE(rs);
        EXPECT_EQ(columnNames(*rs), c.names);
    }
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT a.code, b.code FROM a, b"));
    EXPECT_EQ((*rs)[QStringLiteral("B.CODE")], QStringLiteral("2"));
    // COUNT(*) twice: both become ".COUNT(*)", which no record set can hold.
    EXPECT_EQ(conn.query(QStringLiteral("SELECT COUNT(*), COUNT(*) FROM a")), nullptr);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("Error 3367 (Object is already in collection. Cannot append. (.COUNT(*)))"));
    EXPECT_EQ(conn.affected_rows(), -1);
}

TEST_F(ClientTest, FindAndFilter)
{
    db.exec("CREATE TABLE t (code CHAR(3), name VARCHAR(10), qty INT)");
    db.execText(QStringLiteral("INSERT INTO t VALUES ('001','가방',5),('002','나무',12),('003','가위',7),('004','다리',12)"));
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT code, name, qty FROM t ORDER BY code"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Find(QStringLiteral("qty = 12")));
    EXPECT_EQ((*rs)[QStringLiteral("code")], QStringLiteral("002"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Find(QStringLiteral("qty = 12")));   // forward from the current row
    EXPECT_EQ((*rs)[QStringLiteral("code")], QStringLiteral("004"));
    rs->MoveFirst();
    EXPECT_TRUE(rs->Find(QStringLiteral("name = '가위'")));
    EXPECT_EQ((*rs)[QStringLiteral("code")], QStringLiteral("003"));
    EXPECT_FALSE(rs->Find(QStringLiteral("name = '가방'")));   // behind the current row
    EXPECT_TRUE(rs->isEOF());

    struct Case { const char* filter; int count; const char* first; } cases[] = {
        {"qty = 12", 2, "002"},
        {"name LIKE '가*'", 2, "001"},
        {"qty > 6 AND name LIKE '%리'", 1, "004"},
        {"code = '001' OR code = '003'", 2, "001"},
        {"qty <> 12", 2, "001"},
        {"name = 'none'", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        rs->Filter(QString::fromUtf8(c.filter));
        EXPECT_EQ(rs->RecordCount(), c.count);
        if (c.first) EXPECT_EQ((*rs)[QStringLiteral("code")], QString::fromLatin1(c.first));
        else EXPECT_TRUE(rs->isEOF());
    }
    rs->Filter(QString());
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_THROW(rs->Filter(QStringLiteral("nosuch = 1")), AppError);
    EXPECT_EQ(rs->State(), Recordset::adStateOpen);
    rs->Close();
    EXPECT_EQ(rs->State(), Recordset::adStateClosed);
}

TEST_F(ClientTest, StatementAndConnectBoxes)
{
    EXPECT_EQ(conn.query(QStringLiteral("SELECT * FROM nosuch")), nullptr);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("Error 1146 (Table '") + db.name() + QStringLiteral(".nosuch' doesn't exist)"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("앱제목"));
    EXPECT_EQ(presenter().last().style, 0);
    EXPECT_EQ(conn.affected_rows(), -1);
    EXPECT_EQ(conn.err_no(), 1146);

    const QString base = QStringLiteral("\r\n\r\n데이터베이스 서버에 접속할 수 없습니다.");
    const QString hints = QStringLiteral("\r\n\r\n인터넷이 연결되어 있는지 확인 해 주세요.\r\n\r\n"
                                         "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 확인해 주세요.\r\n"
                                         "관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.");
    cMySQL refused;
    EXPECT_FALSE(refused.real_connect(QStringLiteral("127.0.0.1:1"), QStringLiteral("root")));
    // An unreachable server (2002 from this client library, 2003 from others).
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2002 Can't connect to server on '127.0.0.1'")) ||
                presenter().last().text.startsWith(QStringLiteral("Error 2003 ")))
        << presenter().last().text.toStdString();
    EXPECT_TRUE(presenter().last().text.endsWith(base + hints));
    EXPECT_EQ(presenter().last().style, 0);

    cMySQL denied;
    EXPECT_FALSE(denied.real_connect(TestDb::socket(), QStringLiteral("nosuchuser"), QStringLiteral("x")));
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1045 Access denied")));
    EXPECT_TRUE(presenter().last().text.endsWith(base));
    const int shown = presenter().count();
    EXPECT_FALSE(denied.real_connect(QString(), QString(), QString(), QString(), 3306, QString(), 0, true));
    EXPECT_EQ(presenter().count(), shown);   // NoErrMsg
    // Port 3306, an empty socket and flags 0 leave the remembered values.
    denied.setPort(4000);
    denied.real_connect(QString(), QString(), QString(), QString(), 3306, QString(), 0, true);
    EXPECT_EQ(denied.port(), 4000);
    EXPECT_EQ(denied.host(), TestDb::socket());
}

TEST_F(ClientTest, KilledConnectionReadIsResentSilently)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, n INT)");
    db.exec("INSERT INTO t VALUES (1, 0)");
    const long before = conn.thread_id();
    killThread(before);
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT n FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("0"));
    EXPECT_NE(conn.thread_id(), before);
    EXPECT_EQ(presenter().count(), 0);

    // A write on a link that died while idle: the check before sending reconnects first.
    killThread(conn.thread_id());
    EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT n FROM t")), QStringLiteral("1"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ClientTest, WriteLostAfterSendingIsNotRepeated)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB");
    db.exec("INSERT INTO t VALUES (1, 0)");
    const long victim = conn.thread_id();
    std::thread killer([victim] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        killThread(victim);
    });
    // Sent again, this statement would wait its 2 s and then count 1.
    EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1 AND SLEEP(2) = 0")), nullptr);
    killer.join();
    EXPECT_EQ(conn.affected_rows(), -1);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2013 (")) ||
                presenter().last().text.startsWith(QStringLiteral("Error 2006 (")))
        << presenter().last().text.toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT n FROM t")), QStringLiteral("0"));
    // The connection is usable again for the next statement.
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT n FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_NE(conn.thread_id(), victim);
}

// Rows are read as they arrive and the library's result is freed at once:
// the counts stay answerable, and a result refused before its rows were read
// leaves the connection ready for the next statement.
TEST_F(ClientTest, ResultsAreReadThroughAndFreedAtOnce)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(10))");
    QString values;
    for (int i = 1; i <= 3000; ++i) values += QStringLiteral("%1(%2, '이름%2')").arg(i > 1 ? "," : "").arg(i);
    ASSERT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES ") + values), nullptr);
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT id, name FROM t ORDER BY id"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3000);
    EXPECT_EQ(rs->rawValue(2999, 1), QStringLiteral("이름3000"));
    EXPECT_EQ(conn.affected_rows(), 3000);
    EXPECT_EQ(conn.num_rows(), 3000);
    EXPECT_EQ(conn.num_fields(), 2);

    EXPECT_EQ(conn.query(QStringLiteral("SELECT id AS a, name AS a FROM t")), nullptr);   // t.a twice
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 3367 ")));
    rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("3000"));

    // A statement without a result answers its own rows.
    EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET name = 'x' WHERE id <= 10")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 10);
    EXPECT_EQ(presenter().count(), 1);
}

// A read whose rows stop coming (the connection killed while they stream) is
// sent again on a new connection and read whole, as a read lost before its
// answer is.
TEST_F(ClientTest, ARowStreamCutByAKilledConnectionIsReadAgainWhole)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY)");
    QString values;
    for (int i = 1; i <= 2000; ++i) values += QStringLiteral("%1(%2)").arg(i > 1 ? "," : "").arg(i);
    ASSERT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES ") + values), nullptr);
    const long victim = conn.thread_id();
    std::thread killer([victim] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        killThread(victim);
    });
    // Row 1500 keeps the server a second: the kill comes while the rows
    // stream (the rows before it, padded, have left the server's buffer).
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT id, IF(id = 1500, SLEEP(1), 0) AS s, REPEAT('x', 200) AS pad FROM t ORDER BY id"));
    killer.join();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2000);
    EXPECT_EQ(rs->rawValue(0, 0), QStringLiteral("1"));
    EXPECT_EQ(rs->rawValue(1999, 0), QStringLiteral("2000"));
    EXPECT_EQ(conn.affected_rows(), 2000);
    EXPECT_NE(conn.thread_id(), victim);
    EXPECT_EQ(presenter().count(), 0);
}

TEST(ClientStatic, WriteStatementsByLeadingKeyword)
{
    struct Case { const char* sql; bool write; } cases[] = {
        {"SELECT 1", false}, {"  select * from t", false}, {"(SELECT 1) UNION (SELECT 2)", false},
        {"SHOW TABLES", false}, {"/* c */ SELECT 1", false}, {"DESCRIBE t", false},
        {"UPDATE t SET n = 1", true}, {"INSERT INTO t VALUES (1)", true}, {"DELETE FROM t", true},
        {"ALTER TABLE t ADD c INT", true}, {"SET @a = 1", true}, {"SELECT 1 INTO OUTFILE '/tmp/x'", true},
        {"", true}, {"REPLACE INTO t VALUES (1)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(cMySQL::isWriteStatement(QString::fromLatin1(c.sql)), c.write);
    }
}

TEST_F(ClientTest, SessionIsLatin1WithPinnedSqlMode)
{
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT @@character_set_client, @@character_set_results, @@SESSION.sql_mode"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("latin1"));
    EXPECT_EQ(rs->value(1), QStringLiteral("latin1"));
    EXPECT_EQ(rs->value(2), QString::fromLatin1(kSessionSqlMode));
}

TEST_F(ClientTest, TransactionCommitsOrRollsBackAsOneUnit)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    ASSERT_TRUE(conn.begin());
    EXPECT_TRUE(conn.inTransaction());
    conn.query(QStringLiteral("INSERT INTO t VALUES (1)"));
    conn.query(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("0"));   // not yet seen by others
    EXPECT_TRUE(conn.commit());
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("2"));

    ASSERT_TRUE(conn.begin());
    conn.query(QStringLiteral("INSERT INTO t VALUES (3)"));
    EXPECT_THROW(conn.begin(), AppError);   // no nesting
    EXPECT_TRUE(conn.rollback());
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("2"));

    // Inside a transaction a fresh read sees what another user committed
    // meanwhile (a numbering clash must find the code that clashed).
    ASSERT_TRUE(conn.begin());
    RecordsetPtr rs = conn.query(QStringLiteral("SELECT MAX(id) FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("2"));
    db.exec("INSERT INTO t VALUES (7)");
    rs = conn.query(QStringLiteral("SELECT MAX(id) FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("7"));
    EXPECT_TRUE(conn.rollback());
    EXPECT_EQ(presenter().count(), 0);
}

// START TRANSACTION; INSERT; the connection is killed; INSERT; ROLLBACK: the
// second INSERT must not run on a fresh autocommit connection. The loss is
// told once, later statements fail quietly, commit fails, nothing is stored.
TEST_F(ClientTest, TransactionCutByAKilledConnection)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    for (const bool killWhileIdle : {true, false}) {
        SCOPED_TRACE(killWhileIdle ? "killed between statements" : "killed during a statement");
        presenter().reset();
        ASSERT_TRUE(conn.begin());
        conn.query(QStringLiteral("INSERT INTO t VALUES (1)"));
        const long victim = conn.thread_id();
        std::thread killer;
        if (killWhileIdle) {
            killThread(victim);
            EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES (2)")), nullptr);
        } else {
            killer = std::thread([victim] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                killThread(victim);
            });
            EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t SELECT 2 FROM DUAL WHERE SLEEP(2) = 0")), nullptr);
            killer.join();
        }
        EXPECT_TRUE(conn.transactionBroken());
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2013 (")) ||
                    presenter().last().text.startsWith(QStringLiteral("Error 2006 (")))
            << presenter().last().text.toStdString();

        // Nothing more is sent, a read neither, and nothing is shown again.
        EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES (3)")), nullptr);
        EXPECT_EQ(conn.affected_rows(), -1);
        EXPECT_EQ(conn.query(QStringLiteral("SELECT COUNT(*) FROM t")), nullptr);
        EXPECT_FALSE(conn.commit());
        EXPECT_EQ(presenter().count(), 1);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("0"));

        EXPECT_TRUE(conn.rollback());
        EXPECT_FALSE(conn.inTransaction());
        // After the rollback the next statement runs on a new connection.
        RecordsetPtr rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->value(0), QStringLiteral("0"));
        EXPECT_NE(conn.thread_id(), victim);
        EXPECT_EQ(presenter().count(), 1);
    }
}

// A write (the transaction's statements too) pings the server first only
// while the link is in doubt: the server has not answered for the idle check's
// time. The server counts the pings of the session (Com_admin_commands).
TEST_F(ClientTest, WritesPingFirstOnlyAfterTheLinkSatIdle)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB");
    db.exec("INSERT INTO t VALUES (1, 0)");
    auto pings = [&] {
        RecordsetPtr rs = conn.query(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_admin_commands'"));
        return rs ? rs->value(1).toInt() : -1;
    };
    auto write = [&] { EXPECT_EQ(conn.query(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1")), nullptr); };
    const int before = pings();
    ASSERT_GE(before, 0);
    EXPECT_EQ(conn.idleCheckMs(), cMySQL::kDefaultIdleCheckMs);
    write();
    ASSERT_TRUE(conn.begin());
    write();
    ASSERT_TRUE(conn.commit());
    EXPECT_EQ(pings(), before) << "the server answered moments ago";

    conn.setIdleCheckMs(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write();
    write();
    EXPECT_EQ(pings(), before + 1) << "one ping after the pause, none right after it";

    conn.setIdleCheckMs(0);
    write();
    ASSERT_TRUE(conn.begin());
    write();
    ASSERT_TRUE(conn.commit());
    // The write, START TRANSACTION (the isolation level is the session's),
    // the write inside and COMMIT.
    EXPECT_EQ(pings(), before + 1 + 4) << "0: every write and transaction statement pings";
    EXPECT_EQ(db.value(QStringLiteral("SELECT n FROM t")), QStringLiteral("6")) << "each write sent once";
    EXPECT_EQ(presenter().count(), 0);
}

// A read that the server lets wait past the time-out is reported once and
// not sent again; the next statement runs on a new connection, and the
// abandoned statement's server thread has been ended.
TEST_F(ClientTest, TimedOutStatementIsNotSentAgain)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB");
    db.exec("INSERT INTO t VALUES (1, 0)");
    cMySQL slow;
    slow.setTimeout(1);
    ASSERT_TRUE(slow.real_connect(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    const long victim = slow.thread_id();
    EXPECT_EQ(slow.query(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1 AND SLEEP(3) = 0")), nullptr);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2013 ("))) << presenter().last().text.toStdString();
    RecordsetPtr rs = slow.query(QStringLiteral("SELECT n FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_NE(slow.thread_id(), victim);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(db.value(QStringLiteral("SELECT n FROM t")), QStringLiteral("0")) << "the abandoned write was ended";
    EXPECT_EQ(presenter().count(), 1);
}

// A statement holding a character CP949 lacks is not sent (a '?' would be
// stored in its place): the failure names the value, nothing is stored.
// Characters CP949 has, ₩ among them (kept as ￦), go through.
TEST_F(ClientTest, TextTheDatabaseCannotHoldIsRefused)
{
    db.exec("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(40) COLLATE latin1_bin)");
    struct Case { const char16_t* value; const char16_t* named; const char* code; } refused[] = {
        {u"x😀y", u"x😀y", "1F600"},
        {u"ᄒᆞᆫ글", u"ᄒᆞᆫ글", "1112"},   // archaic Hangul written in conjoining jamo
        {u"ꥠ", u"ꥠ", "A960"},
    };
    int id = 0;
    for (const auto& c : refused) {
        const QString value = QString::fromUtf16(c.value);
        SCOPED_TRACE(value.toStdString());
        presenter().reset();
        EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES (%1, '%2')").arg(QString::number(++id), value)), nullptr);
        EXPECT_EQ(conn.affected_rows(), -1);
        EXPECT_EQ(conn.err_no(), 1366);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, QStringLiteral("Error 1366 (저장할 수 없는 문자(U+%1)가 있습니다: '%2')")
                                               .arg(QLatin1String(c.code), QString::fromUtf16(c.named)));
        EXPECT_THROW(conn.real_query(QStringLiteral("SELECT '%1'").arg(value), -1), AppError);
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("0"));

    presenter().reset();
    EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES (9, '똠ㆍ₩1,000')")), nullptr);
    EXPECT_EQ(conn.affected_rows(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT v FROM t WHERE id = 9")), QStringLiteral("똠ㆍ￦1,000"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ClientTest, TheStatementHookSeesEveryStatementSentAndRecordersNest)
{
    db.exec("CREATE TABLE t (v INT)");
    StatementRecorder outer;
    conn.query(QStringLiteral("INSERT INTO t VALUES (1)"));
    {
        StatementRecorder inner;
        conn.query(QStringLiteral("  update t SET v = 2"));
        conn.query(QStringLiteral("SELECT v FROM t"));
        ASSERT_TRUE(conn.begin());
        conn.query(QStringLiteral("UPDATEX"));   // refused by the server, but sent
        conn.rollback();
        EXPECT_EQ(inner.count(QStringLiteral("UPDATE")), 1) << "the keyword stands alone";
        EXPECT_EQ(inner.count(QStringLiteral("SELECT")), 1);
        EXPECT_EQ(inner.statements(), (QStringList{QStringLiteral("  update t SET v = 2"), QStringLiteral("SELECT v FROM t"),
                                                   QStringLiteral("START TRANSACTION"), QStringLiteral("UPDATEX"),
                                                   QStringLiteral("ROLLBACK")}));
    }
    conn.query(QStringLiteral("DELETE FROM t"));
    EXPECT_EQ(outer.count(), 7);
    EXPECT_EQ(outer.statements().first(), QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(outer.statements().last(), QStringLiteral("DELETE FROM t"));
    presenter().reset();
}
