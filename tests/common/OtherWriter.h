#pragma once
// A writer of the same database that is not this program (another tool, a
// correction made by hand, an older client): its own statements in one
// transaction, on a connection of its own.
//
// HeldWrite runs them at once and keeps the transaction open, so that it
// holds their rows' locks; on a thread of its own it commits only once the
// program's connection is seen waiting for one of those locks
// (information_schema.INNODB_TRX), never after a fixed time.
//
// WriteDuring runs a change of the program's with such a writer at work.
#include "SecondUser.h"
#include "TestDb.h"

#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace testsupport {

class HeldWrite {
public:
    // `statements` (several separated by ';') on the server of `socket`;
    // `waiter`: the connection id of the program's connection.
    HeldWrite(const QString& database, const QString& socket, const QString& statements, long waiter)
        : m_db(database, false, socket, false)
    {
        m_db.execText(QStringLiteral("START TRANSACTION; ") + statements);
        m_thread = std::thread([this, waiter] {
            const QString waiting = QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                                   "WHERE trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                        .arg(waiter);
            QElapsedTimer clock;
            clock.start();
            try {
                // Bounded only so that a program that never waits fails the
                // test instead of hanging it.
                while (!m_seen && clock.elapsed() < 60000) {
                    m_seen = m_db.value(waiting).toLong() > 0;
                    // The server fills that table anew only once it has not
                    // been read for a tenth of a second.
                    if (!m_seen) QThread::msleep(150);
                }
                m_db.exec("COMMIT");
                m_committed = true;
            } catch (...) {
            }
        });
    }
    ~HeldWrite() { join(); }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

    // Once it has committed: whether the program's connection was seen
    // waiting for its locks before that.
    bool committedAfterTheWait()
    {
        join();
        return m_seen && m_committed;
    }

private:
    void join()
    {
        if (m_thread.joinable()) m_thread.join();
    }

    TestDb m_db;
    std::thread m_thread;
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_committed{false};
};

// Runs `change`, a change of the program's that writes the lines table
// `lines`, while another writer makes `writes` (one transaction). On one
// server the writer holds their locks until the program's connection waits
// for one of them, then commits; with the second user on another node of a
// cluster (SecondUserSocketOverride) it commits there right before the
// program's first write of a line, after what the change read.
inline ::testing::AssertionResult WriteDuring(const QString& database, const QString& writes, const QString& lines,
                                              const std::function<void()>& change)
{
    const QString otherNode = SecondUserSocketOverride();
    if (otherNode.isEmpty()) {
        HeldWrite writer(database, TestDb::socket(), writes, WriteDB().thread_id());
        change();
        if (!writer.committedAfterTheWait())
            return ::testing::AssertionFailure() << "the change did not wait for the writer's lock";
        return ::testing::AssertionSuccess();
    }
    bool written = false;
    std::string failed;
    QStringList heads;
    for (const char* verb : {"UPDATE ", "INSERT INTO ", "DELETE FROM "})
        heads << QString::fromLatin1(verb) + lines + QLatin1Char(' ');
    const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
        if (written) return;
        for (const QString& head : heads)
            if (sql.startsWith(head)) {
                written = true;
                try {
                    // Its statements wait until that node has caught up
                    // with what the cluster committed before them.
                    TestDb other(database, false, otherNode, false);
                    other.execText(QStringLiteral("SET SESSION wsrep_sync_wait = 15; START TRANSACTION; ") + writes
                                   + QStringLiteral("; COMMIT"));
                } catch (const std::exception& e) {
                    failed = e.what();
                }
                return;
            }
    });
    change();
    cMySQL::setStatementObserver(previous);
    if (!written) return ::testing::AssertionFailure() << "the change wrote no line";
    if (!failed.empty()) return ::testing::AssertionFailure() << "the writer on the other node: " << failed;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
