#pragma once
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace testsupport {

// A MariaDB server of one test's own, for what must not happen to the shared
// test server (a restart, a freeze). Prepared by the constructor, started and
// stopped on demand, removed with the object.
class PrivateServer {
public:
    // extraServerArgs: options the server is started with besides its own
    // (e.g. "--lc-messages=ko_KR").
    explicit PrivateServer(QStringList extraServerArgs = {}) : m_extra(std::move(extraServerArgs))
    {
        m_dir = QDir(m_tmp.path()).absolutePath();
        m_sock = m_dir + QStringLiteral("/s.sock");
        // A temporary folder of its own: preparations that share /tmp can fail
        // when several run at once; a failed one is tried again on a clean folder.
        QDir().mkpath(m_dir + QStringLiteral("/tmp"));
        const QStringList args = {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir + QStringLiteral("/data"),
                                  QStringLiteral("--tmpdir=") + m_dir + QStringLiteral("/tmp"),
                                  QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root")),
                                  QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")};
        for (int attempt = 0; attempt < 3 && !m_ok; ++attempt) {
            QDir(m_dir + QStringLiteral("/data")).removeRecursively();
            QProcess install;
            install.start(QStringLiteral("mariadb-install-db"), args);
            m_ok = install.waitForFinished(120000) && install.exitCode() == 0;
        }
    }
    ~PrivateServer() { stop(); }

    bool start()
    {
        m_server = new QProcess;
        m_server->setStandardInputFile(QProcess::nullDevice());
        m_server->setStandardOutputFile(QProcess::nullDevice());
        m_server->setStandardErrorFile(QProcess::nullDevice());
        m_server->start(QStringLiteral("mariadbd"),
                        QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_dir + QStringLiteral("/data"),
                         QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root")),
                         QStringLiteral("--tmpdir=") + m_dir + QStringLiteral("/tmp"),
                         QStringLiteral("--skip-networking"), QStringLiteral("--socket=") + m_sock,
                         QStringLiteral("--pid-file=") + m_dir + QStringLiteral("/pid"),
                         QStringLiteral("--log-error=") + m_dir + QStringLiteral("/error.log"), QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--innodb-buffer-pool-size=16M")}
                            + m_extra);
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
    qint64 pid() const { return m_server ? m_server->processId() : 0; }

private:
    QTemporaryDir m_tmp{QStringLiteral("/tmp/tdr.XXXXXX")};
    QString m_dir, m_sock;
    QStringList m_extra;
    QProcess* m_server = nullptr;
    bool m_ok = false;
};

} // namespace testsupport
