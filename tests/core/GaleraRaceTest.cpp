// The writers' race on a three-node Galera cluster on loopback: eight users,
// spread over the nodes, each a process with a connection of its own, number
// customers and write statements, estimates and tax invoices with their lines,
// turn statements into invoices (units of work, run again when a
// certification failure undoes them) and add cash-book lines, all at once
// and all of the same user code, so that every series is contended. Nothing
// is lost, no line stands under a wrong header, and every node holds the same.
#include "TestDb.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kWriters = 8;
constexpr int kEach = 20;

// The cluster for the test's lifetime (scripts/test-galera.sh).
class Cluster {
public:
    Cluster()
    {
        if (!m_state.isValid()) throw std::runtime_error("no temporary folder");
        if (script("start") != 0) throw std::runtime_error("the Galera cluster did not start: " + m_log.toStdString());
        QFile f(m_state.filePath(QStringLiteral("sockets")));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no sockets of the cluster");
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) m_sockets << line.trimmed();
    }
    ~Cluster() { script("stop"); }
    const QList<QByteArray>& sockets() const { return m_sockets; }

private:
    int script(const char* cmd)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(APP_SCRIPTS_DIR "/test-galera.sh"), QString::fromLatin1(cmd), m_state.path()});
        p.waitForFinished(240000);
        m_log = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_state;
    QList<QByteArray> m_sockets;
    QString m_log;
};

} // namespace

TEST(GaleraRace, WritersOnThreeNodesLoseNothingAndEveryNodeAgrees)
{
    Cluster cluster;
    ASSERT_EQ(cluster.sockets().size(), 3);
    // Made on node 1, the database reaches the others.
    const QString db = QStringLiteral("race");
    testsupport::TestDb first(db, true, QString::fromLatin1(cluster.sockets()[0]), true);
    // The customer every document names (letters keep it out of the numbering).
    first.exec("INSERT INTO customer (code, compname) VALUES ('K00001', 'race')");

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
        testsupport::TestDb node(db, false, QString::fromLatin1(cluster.sockets()[i]), false);
        // Reads wait until the node has applied everything committed before them.
        node.exec("SET SESSION wsrep_sync_wait = 1");
        for (const auto& c : checks) EXPECT_EQ(node.value(QString::fromLatin1(c.sql)), c.expected) << c.what;
        QString sum;
        for (const char* table : {"customer", "sale_m", "sale_d", "estimate_m", "estimate_d", "taxlist_m", "taxlist_d", "cashbook"})
            sum += node.value(QStringLiteral("CHECKSUM TABLE ") + QString::fromLatin1(table), 1) + QLatin1Char(' ');
        sums << sum;
    }
    EXPECT_EQ(sums[1], sums[0]);
    EXPECT_EQ(sums[2], sums[0]);
}
