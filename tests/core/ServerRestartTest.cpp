// A restart of the server between two statements, on a private server of this
// test's own (the shared test server must not be restarted under other tests).
#include "ScriptedPresenter.h"

#include "core/db/cMySQL.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

class PrivateServer {
public:
    PrivateServer()
    {
        m_dir = QDir(m_tmp.path()).absolutePath();
        m_sock = m_dir + QStringLiteral("/s.sock");
        const QStringList args = {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir + QStringLiteral("/data"),
                                  QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root")),
                                  QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")};
        QProcess install;
        install.start(QStringLiteral("mariadb-install-db"), args);
        m_ok = install.waitForFinished(120000) && install.exitCode() == 0;
    }
    ~PrivateServer() { stop(); }

    bool start()
    {
        m_server = new QProcess;
        m_server->setStandardInputFile(QProcess::nullDevice());
        m_server->setStandardOutputFile(QProcess::nullDevice());
        m_server->setStandardErrorFile(QProcess::nullDevice());
        m_server->start(QStringLiteral("mariadbd"),
                        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir + QStringLiteral("/data"),
                         QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root")),
                         QStringLiteral("--skip-networking"), QStringLiteral("--socket=") + m_sock,
                         QStringLiteral("--pid-file=") + m_dir + QStringLiteral("/pid"),
                         QStringLiteral("--log-error=") + m_dir + QStringLiteral("/error.log"), QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--innodb-buffer-pool-size=16M")});
        for (int i = 0; i < 300; ++i) {
            QProcess ping;
            ping.start(QStringLiteral("mariadb-admin"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_sock,
                                                         QStringLiteral("-uroot"), QStringLiteral("ping")});
            if (ping.waitForFinished(5000) && ping.exitCode() == 0) return true;
            QThread::msleep(100);
        }
        return false;
    }

    void stop()
    {
        if (!m_server) return;
        m_server->terminate();   // SIGTERM: a clean shut-down
        if (!m_server->waitForFinished(30000)) m_server->kill();
        m_server->waitForFinished(5000);
        delete m_server;
        m_server = nullptr;
    }

    bool ok() const { return m_ok; }
    const QString& socket() const { return m_sock; }

private:
    QTemporaryDir m_tmp{QStringLiteral("/tmp/tdr.XXXXXX")};
    QString m_dir, m_sock;
    QProcess* m_server = nullptr;
    bool m_ok = false;
};

} // namespace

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
