// How long the user waits for the box of a unit refused by a lock wait:
// another user's open transaction holds the row the unit writes, and the
// server gives a lock up after innodb_lock_wait_timeout (1 s here). Inside
// the clock, ours: RunUnitOfWork (or RunInsertUnit for a keyed insert) from
// the call to its return, its one box shown (answered at once). Baseline:
// the same statements sent by themselves through Connector/C, rolled back at
// the refusal: the one wait the server imposes. Outside the clock, after each
// run: one box, error 1205, nothing stored. Starts a throwaway server.
//   build/bench/bench_lockwait [words of the cases] [--reps=N]
#include "BenchCompare.h"
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"

#include <QCoreApplication>
#include <cstdio>
#include <mysql.h>
#include <vector>

namespace {

QuietPresenter g_presenter;

// What the tables hold, read on the baseline's connection.
QString stored(const bench::PlainConnection& conn)
{
    static const QByteArray sql = "SELECT CONCAT((SELECT GROUP_CONCAT(id ORDER BY id) FROM t), '/', "
                                  "(SELECT IFNULL(GROUP_CONCAT(v ORDER BY v), '') FROM k), '/', (SELECT COUNT(*) FROM unit_marks))";
    std::vector<QString> values;
    int fields = 0;
    if (!bench::FetchIntoStrings(conn.get(), sql, values, fields) || values.size() != 1) BENCH_FAIL();
    return values.front();
}

// The statements sent by themselves, the last of them refused after the
// wait, then ROLLBACK.
void plainRefused(const bench::PlainConnection& conn, const QList<QByteArray>& statements)
{
    if (conn.execute(QByteArray("START TRANSACTION")) < 0) BENCH_FAIL();
    for (int i = 0; i < statements.size(); ++i) {
        const bool last = i + 1 == statements.size();
        if ((conn.execute(statements[i]) < 0) != last) BENCH_FAIL();
        if (last && mysql_errno(conn.get()) != 1205) BENCH_FAIL();
    }
    if (conn.execute(QByteArray("ROLLBACK")) < 0) BENCH_FAIL();
}

void run()
{
    bench::PlainConnection plain(QStringLiteral("bench")), holder(QStringLiteral("bench"));
    if (!plain.ok() || !holder.ok()) BENCH_FAIL();
    // Another user's open transaction: row 1 of t locked, key value 7 of k
    // inserted and not yet committed.
    if (holder.execute(QByteArray("START TRANSACTION")) < 0 || holder.execute(QByteArray("SELECT id FROM t WHERE id = 1 FOR UPDATE")) < 0
        || holder.execute(QByteArray("INSERT INTO k (v) VALUES (7)")) != 1)
        BENCH_FAIL();
    const QString before = stored(plain);
    UnitResult last;
    int boxes = 0;
    // After each run of ours: refused by the lock wait, told once, nothing stored.
    const auto checkOurs = [&] {
        if (last.committed() || last.errNo != 1205 || last.connectionLost || g_presenter.boxes != boxes + 1) BENCH_FAIL();
        boxes = g_presenter.boxes;
        if (stored(plain) != before) BENCH_FAIL();
    };
    const auto checkPlain = [&] {
        if (stored(plain) != before) BENCH_FAIL();
    };

    const QString unit = QStringLiteral("a unit of two writes, the second's row locked");
    if (bench::selected(unit)) {
        const bench::Side ours{QStringLiteral("ours (RunUnitOfWork)"),
                               [&] {
                                   last = RunUnitOfWork([] {
                                       return SQLExecuteChecked(QStringLiteral("INSERT INTO t VALUES (8)"))
                                           && SQLExecuteChecked(QStringLiteral("UPDATE t SET id = 9 WHERE id = 1"));
                                   });
                               },
                               {}, checkOurs};
        const bench::Side base{QStringLiteral("baseline (one wait)"),
                               [&] { plainRefused(plain, {"INSERT INTO t VALUES (8)", "UPDATE t SET id = 9 WHERE id = 1"}); }, {},
                               checkPlain};
        bench::compare(unit, ours, base, bench::Goal{1.1, 0, 0});
    }
    const QString keyed = QStringLiteral("a keyed insert, its unique value locked");
    if (bench::selected(keyed)) {
        long key = -1;
        const bench::Side ours{QStringLiteral("ours (RunInsertUnit)"),
                               [&] { last = RunInsertUnit([] { return SQLExecuteChecked(QStringLiteral("INSERT INTO k (v) VALUES (7)")); }, &key); },
                               {},
                               [&] {
                                   checkOurs();
                                   if (key != 0) BENCH_FAIL();
                               }};
        const bench::Side base{QStringLiteral("baseline (one wait)"), [&] { plainRefused(plain, {"INSERT INTO k (v) VALUES (7)"}); }, {},
                               checkPlain};
        bench::compare(keyed, ours, base, bench::Goal{1.1, 0, 0});
    }
    holder.execute(QByteArray("ROLLBACK"));
    bench::summary();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::init(argc, argv);
    msg::setPresenter(&g_presenter);
    BenchServer server;
    if (!server.ok()) return 1;
    // Every session gives a lock up after a second.
    if (!BenchServer::freshSchema(QStringLiteral("bench"),
                                  "CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB;"
                                  "INSERT INTO t VALUES (1);"
                                  "CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL UNIQUE) ENGINE=InnoDB;"
                                  "SET GLOBAL innodb_lock_wait_timeout = 1"))
        return 1;
    int rc = 1;
    if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) {
        run();
        rc = 0;
    }
    DBClose();
    return rc;
}
