// A record set of 100,000 rows x 8 text columns of mixed Korean and ASCII,
// from the statement to the values held, and released again.
//   ours:     the statement through our database layer (cMySQL::query) into
//             a record set;
//   baseline: Connector/C streaming the same statement (mysql_use_result),
//             every value decoded from CP949 with the same decoder into one
//             buffer for the whole result (goal: ours at most 1.5 times);
//   for the record: the same stream decoded into one QString per value, and
//             the stream read without decoding.
// Starts a throwaway server of its own.
//   build/bench/bench_recordset [words of the cases to run] [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "core/db/cMySQL.h"

#include <QCoreApplication>

namespace {

constexpr int kRows = 100000;
const QByteArray kSelect = "SELECT c1, c2, c3, c4, c5, c6, c7, c8 FROM bench.t";

bool prepare(cMySQL& db)
{
    if (!BenchServer::freshDatabase(db)) return false;
    db.query(QStringLiteral("CREATE TABLE bench.t (id INT PRIMARY KEY, c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), "
                            "c4 VARCHAR(40), c5 VARCHAR(40), c6 VARCHAR(40), c7 VARCHAR(40), c8 VARCHAR(40))"));
    return BenchServer::insertRows(db, QStringLiteral("bench.t"), kRows, [](int r) {
        QString v = QString::number(r);
        for (int c = 0; c < 8; ++c) v += QStringLiteral(",'") + BenchServer::word(r, c) + QLatin1Char('\'');
        return v;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::init(argc, argv);
    BenchServer server;
    if (!server.ok()) return 1;
    cMySQL db;
    if (!prepare(db)) return 1;
    bench::PlainConnection plain;
    if (!plain.ok()) return 1;

    const bench::Side ours{QStringLiteral("ours (cMySQL::query)"), [&] {
                               RecordsetPtr rs = db.query(QString::fromLatin1(kSelect));
                               if (!rs || rs->RecordCount() != kRows) BENCH_FAIL();
                           }};
    const bench::Side buffer{QStringLiteral("baseline (one buffer)"), [&] {
                                 bench::PlainResult res;
                                 if (!bench::FetchIntoBuffer(plain.get(), kSelect, res) || res.rows != kRows) BENCH_FAIL();
                             }};
    const bench::Side strings{QStringLiteral("plain, a QString per value"), [&] {
                                  std::vector<QString> values;
                                  int fields = 0;
                                  if (!bench::FetchIntoStrings(plain.get(), kSelect, values, fields) || values.size() != std::size_t(kRows) * 8)
                                      BENCH_FAIL();
                              }};
    const bench::Side raw{QStringLiteral("plain, not decoded"), [&] {
                              std::size_t total = 0;
                              if (!bench::FetchStreamed(plain.get(), kSelect, [&](MYSQL_ROW, const unsigned long* len, int n) {
                                      for (int j = 0; j < n; ++j) total += len[j];
                                  }))
                                  BENCH_FAIL();
                              if (total == 0) BENCH_FAIL();
                          }};
    const QString title = QStringLiteral("record set 100,000 x 8");
    if (bench::selected(title)) bench::compare(title, ours, buffer, {1.5, 0, 0}, true);
    const QString t2 = QStringLiteral("record set 100,000 x 8, against a QString per value");
    if (bench::selected(t2)) bench::compare(t2, ours, strings, {}, true);
    const QString t3 = QStringLiteral("record set 100,000 x 8, against the stream not decoded");
    if (bench::selected(t3)) bench::compare(t3, ours, raw, {}, true);
    bench::summary();
    return 0;
}
