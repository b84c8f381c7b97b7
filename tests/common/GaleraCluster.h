#pragma once
// A throwaway three-node Galera cluster of MariaDB on loopback for a test's
// lifetime (scripts/test-galera.sh): every node synced once constructed, its
// sockets in node order; stopped and removed by the destructor.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

namespace testsupport {

class GaleraCluster {
public:
    GaleraCluster()
    {
        if (!m_state.isValid()) throw std::runtime_error("no temporary folder");
        // A start that failed or was cut off leaves no node behind: the
        // destructor does not run for a constructor that throws.
        if (script("start") != 0) {
            const std::string log = m_log.toStdString();
            script("stop");
            throw std::runtime_error("the Galera cluster did not start: " + log);
        }
        QFile f(m_state.filePath(QStringLiteral("sockets")));
        if (!f.open(QIODevice::ReadOnly)) {
            script("stop");
            throw std::runtime_error("no sockets of the cluster");
        }
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) m_sockets << line.trimmed();
    }
    ~GaleraCluster() { script("stop"); }
    GaleraCluster(const GaleraCluster&) = delete;
    GaleraCluster& operator=(const GaleraCluster&) = delete;

    const QList<QByteArray>& sockets() const { return m_sockets; }
    QString socket(int node) const { return QString::fromLatin1(m_sockets.value(node - 1)); }
    // Each node's cluster state (local state, cluster size and status,
    // readiness, commits, certification failures, flow control) and the end
    // of its error log, for a failure message.
    std::string status()
    {
        script("status");
        return m_log.toStdString();
    }

private:
    int script(const char* cmd)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(APP_SCRIPTS_DIR "/test-galera.sh"), QString::fromLatin1(cmd), m_state.path()});
        // The script bounds its own waits; this is the net for one that hangs.
        const bool finished = p.waitForFinished(900000);
        if (!finished) {
            p.kill();
            p.waitForFinished(10000);
        }
        m_log = QString::fromUtf8(p.readAll());
        return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_state;
    QList<QByteArray> m_sockets;
    QString m_log;
};

} // namespace testsupport
