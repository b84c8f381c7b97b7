// A restart and a freeze of the server between statements, on a private server
// of the test's own (the shared test server must not be restarted or stopped
// under other tests).
#include "ScriptedPresenter.h"

#include "PrivateServer.h"

#include "core/db/cMySQL.h"

#include <QElapsedTimer>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::PrivateServer;

TEST(ServerRestart, StatementsAfterRestartSucceedSilently)
{
    PrivateServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.start());
    {
        cMySQL conn;
        ASSERT_TRUE(conn.real_connect(server.socket(), QStringLiteral("root")));
        conn.query(QStringLiteral("CREATE DATABASE r"));
        conn.select_db(QStringLiteral("r"));
        conn.query(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB"));
        conn.query(QStringLiteral("INSERT INTO t VALUES (1, '가')"));
        ASSERT_EQ(presenter().count(), 0);

        server.stop();
        ASSERT_TRUE(server.start());
        // A write right after the restart: one silent reconnection, sent once.
        EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t VALUES (2, '나')")), nullptr);
        EXPECT_EQ(conn.affected_rows(), 1);
        server.stop();
        ASSERT_TRUE(server.start());
        RecordsetPtr rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->value(0), QStringLiteral("2"));
        EXPECT_EQ(presenter().count(), 0);

        // With the server down the reconnection shows its box; no record set.
        server.stop();
        EXPECT_EQ(conn.query(QStringLiteral("SELECT 1")), nullptr);
        ASSERT_GE(presenter().count(), 1);
        EXPECT_TRUE(presenter().boxes().first().text.startsWith(QStringLiteral("Error 2002 ")))
            << presenter().texts().join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(presenter().boxes().first().text.endsWith(QStringLiteral("데이터베이스 서버에 접속할 수 없습니다.")))
            << presenter().texts().join(QStringLiteral("|")).toStdString();
    }
}

// A server stopped with SIGSTOP answers nothing: a write waits the time-out,
// is reported once and never sent again; once the server runs on, the next
// statement gets a new connection.
TEST(ServerFreeze, WriteToAStoppedServerTimesOutOnce)
{
    PrivateServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.start());
    cMySQL conn;
    conn.setTimeout(2);
    ASSERT_TRUE(conn.real_connect(server.socket(), QStringLiteral("root")));
    conn.query(QStringLiteral("CREATE DATABASE r"));
    conn.select_db(QStringLiteral("r"));
    conn.query(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY AUTO_INCREMENT, v INT) ENGINE=InnoDB"));
    ASSERT_EQ(presenter().count(), 0);

    for (const bool idleFirst : {true, false}) {
        SCOPED_TRACE(idleFirst ? "stopped while idle" : "stopped during the write");
        presenter().reset();
        QElapsedTimer clock;
        clock.start();
        std::thread stopper;
        if (idleFirst) ASSERT_EQ(::kill(pid_t(server.pid()), SIGSTOP), 0);
        else
            stopper = std::thread([&server] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(pid_t(server.pid()), SIGSTOP);
            });
        EXPECT_EQ(conn.query(QStringLiteral("INSERT INTO t (v) SELECT 1 FROM DUAL WHERE SLEEP(1) = 0")), nullptr);
        if (stopper.joinable()) stopper.join();
        const qint64 waited = clock.elapsed();
        ::kill(pid_t(server.pid()), SIGCONT);
        EXPECT_GE(waited, 1900);
        EXPECT_LT(waited, 6000) << "one time-out, no new connection tried on the frozen server";
        EXPECT_EQ(conn.affected_rows(), -1);
        ASSERT_EQ(presenter().count(), 1) << presenter().texts().join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2013 ("))) << presenter().last().text.toStdString();

        RecordsetPtr rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        ASSERT_TRUE(rs);
        EXPECT_LE(rs->value(0).toInt(), 1) << "the write was sent at most once";
        EXPECT_EQ(presenter().count(), 1);
        conn.query(QStringLiteral("DELETE FROM t"));
    }
    server.stop();
}
