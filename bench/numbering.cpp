// The cost of a numbered insert (GetNextCode + InsertWithNextCode: a MAX read
// and an INSERT that may clash and retry) per row, against the plain
// statement it replaces: an INSERT of a code the caller already knows, sent
// through Connector/C; and 400 rows with 8 users numbering at once (each a
// process with a connection of its own) against 8 plain writers (threads with
// a Connector/C connection each) inserting codes they already know. Starts a
// throwaway server of its own.
//   build/bench/bench_numbering [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "core/db/modMySQL_Func.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Has to stay a multiple of the 8 users below: 400 / 8 gives 50 rows each, while 401 would still
// give 50 and leave one row out. The case titles spell out 400 as text.
constexpr int kRows = 400;

QString socketPath() { return BenchServer::socketPath(); }

// Setup of both sides in both cases. The plain writers insert the same codes, 000001 to 000400, on
// each run, so rows left from the run before would be refused by the primary key.
void freshTable()
{
    SQLExecute(QStringLiteral("DROP TABLE IF EXISTS customer"));
    // The six characters of code match the width given to GetNextCode and the zero padding in
    // plainInserts.
    SQLExecute(QStringLiteral("CREATE TABLE customer (code VARCHAR(6) COLLATE latin1_general_ci NOT NULL, "
                              "compname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '', PRIMARY KEY (code)) "
                              "ENGINE=InnoDB DEFAULT CHARSET=latin1"));
}

// numberedInserts and plainInserts both build their statement here, so the text costs them the
// same. One arg call fills both places in a single pass, so a code that held "%2" would not be
// filled in a second time.
QString insertSql(const QString& code, int i)
{
    return QStringLiteral("INSERT INTO customer (code, compname) VALUES ('%1', '거래처%2')").arg(CnvSQLData(code), QString::number(i));
}

void numberedInserts()
{
    for (int i = 1; i <= kRows; ++i) {
        // Code and statement are passed as two callables because a clash calls for a new code, and
        // the INSERT then has to be built again around it.
        const QString code = InsertWithNextCode([] { return GetNextCode(QStringLiteral("customer"), QStringLiteral("code"), 6); },
                                                [i](const QString& c) { return insertSql(c, i); });
        if (code.isEmpty()) BENCH_FAIL();
    }
}

// Inserts the codes from first to first + count - 1: first 51 and count 50 give 000051 to 000100.
// Callers sharing the table need ranges that do not overlap.
void plainInserts(const bench::PlainConnection& conn, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        if (conn.execute(insertSql(QString::number(i).rightJustified(6, QLatin1Char('0')), i)) != 1) BENCH_FAIL();
}

void run()
{
    bench::PlainConnection plain(QStringLiteral("bench"));
    if (!plain.ok()) BENCH_FAIL();
    const QString one = QStringLiteral("400 numbered inserts, one user");
    if (bench::selected(one)) {
        const bench::Side ours{QStringLiteral("ours (InsertWithNextCode)"), numberedInserts, freshTable};
        const bench::Side base{QStringLiteral("baseline (INSERT of a known code)"), [&] { plainInserts(plain, 1, kRows); }, freshTable};
        const bench::Outcome& o = bench::compare(one, ours, base);
        std::printf("  per row: ours %.3f ms, baseline %.3f ms\n\n", o.ours.wallMs().median / kRows, o.plain.wallMs().median / kRows);
    }
    const QString eight = QStringLiteral("400 numbered inserts, 8 users at once");
    if (bench::selected(eight)) {
        constexpr int kUsers = 8;
        const bench::Side ours{QStringLiteral("ours (8 numbering processes)"),
                               [] {
                                   std::vector<std::unique_ptr<QProcess>> users;
                                   for (int u = 0; u < kUsers; ++u) {
                                       auto p = std::make_unique<QProcess>();
                                       // start does not wait for the process to end, so all eight
                                       // are launched before the loop below waits for the first.
                                       // Each gets 50 as its row count and a text of its own,
                                       // "u0-" to "u7-".
                                       p->start(QStringLiteral(NUMBERING_WRITER), {socketPath(), QStringLiteral("bench"),
                                                                                   QString::number(kRows / kUsers), QStringLiteral("u%1-").arg(u)});
                                       users.push_back(std::move(p));
                                   }
                                   for (auto& p : users)
                                       if (!p->waitForFinished(120000) || p->exitCode() != 0) BENCH_FAIL();
                               },
                               freshTable};
        const bench::Side base{QStringLiteral("baseline (8 plain writers)"),
                               [] {
                                   std::vector<std::thread> users;
                                   for (int u = 0; u < kUsers; ++u)
                                       users.emplace_back([u] {
                                           bench::PlainConnection conn(QStringLiteral("bench"));
                                           if (!conn.ok()) BENCH_FAIL();
                                           // User 0 takes 1 to 50 and user 7 takes 351 to 400, so
                                           // no two threads insert the same code.
                                           plainInserts(conn, 1 + u * (kRows / kUsers), kRows / kUsers);
                                       });
                                   // Joining keeps the whole work inside the measured run;
                                   // destroying a thread that is still joinable would end the
                                   // program.
                                   for (std::thread& t : users) t.join();
                               },
                               freshTable};
        const bench::Outcome& o = bench::compare(eight, ours, base);
        std::printf("  per row: ours %.3f ms, baseline %.3f ms (ours starts 8 processes)\n\n", o.ours.wallMs().median / kRows,
                    o.plain.wallMs().median / kRows);
    }
    bench::summary();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::init(argc, argv);
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        // The block ends before server is destroyed, so DBClose and the end of admin both come
        // while the server object still exists.
        cMySQL admin;
        if (BenchServer::freshDatabase(admin) && DBInit(socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) {
            run();
            rc = 0;
        }
        DBClose();
    }
    return rc;
}
