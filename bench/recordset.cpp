// Building a record set of 100,000 rows x 8 text columns of mixed Korean and
// ASCII, against a plain Connector/C loop that fetches the same rows and
// decodes every value with the same CP949 decoder into a QString, a loop that
// only decodes (into one reused buffer, so the decoder's share shows apart
// from the strings') and a loop that does not decode at all. Every variant
// does the same steps in the same order inside the timing: run the query,
// take the whole result, build the values, free the library's result, then
// free the values. Real time, median of 5 runs. Starts a throwaway server of
// its own.
//   build/bench/bench_recordset
#include "BenchServer.h"
#include "core/text/Cp949.h"
#include "core/db/cMySQL.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <mysql.h>
#include <vector>

namespace {

constexpr int kRows = 100000;
const QByteArray kSelect = "SELECT c1, c2, c3, c4, c5, c6, c7, c8 FROM bench.t";

QString socketPath() { return BenchServer::socketPath(); }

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

cMySQL* g_db = nullptr;

void BM_Recordset(benchmark::State& state)
{
    for (auto _ : state) {
        RecordsetPtr rs = g_db->query(QString::fromLatin1(kSelect));
        if (!rs || rs->RecordCount() != kRows) state.SkipWithError("query failed");
        g_db->free_result();
        rs.reset();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

MYSQL* plainConnection()
{
    static MYSQL* m = nullptr;
    if (!m) {
        m = mysql_init(nullptr);
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "latin1");
        mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, socketPath().toUtf8().constData(), 0);
    }
    return m;
}

void BM_PlainLoopDecoding(benchmark::State& state)
{
    MYSQL* m = plainConnection();
    for (auto _ : state) {
        mysql_real_query(m, kSelect.constData(), kSelect.size());
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned n = mysql_num_fields(res);
        std::vector<QString> values;
        values.reserve(size_t(kRows) * n);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            for (unsigned j = 0; j < n; ++j) values.push_back(cp949::decode(row[j], len[j]));
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(values.data());
        values.clear();
        values.shrink_to_fit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The decoder alone: every value decoded into one reused buffer, no string
// made, so the decoder's own cost shows apart from the strings' allocation.
void BM_PlainLoopDecodeOnly(benchmark::State& state)
{
    MYSQL* m = plainConnection();
    std::vector<char16_t> buffer;
    for (auto _ : state) {
        mysql_real_query(m, kSelect.constData(), kSelect.size());
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned n = mysql_num_fields(res);
        std::size_t total = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            for (unsigned j = 0; j < n; ++j) {
                if (buffer.size() < len[j]) buffer.resize(len[j]);
                total += cp949::decodeInto(row[j], len[j], buffer.data());
            }
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainLoopNoDecoding(benchmark::State& state)
{
    MYSQL* m = plainConnection();
    for (auto _ : state) {
        mysql_real_query(m, kSelect.constData(), kSelect.size());
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned n = mysql_num_fields(res);
        unsigned long total = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            for (unsigned j = 0; j < n; ++j) total += len[j] + (row[j] ? 1 : 0);
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoopDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoopDecodeOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoopNoDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL db;
        g_db = &db;
        if (prepare(db)) rc = BenchServer::run(argc, argv);
        g_db = nullptr;
    }
    if (MYSQL* m = plainConnection()) mysql_close(m);
    return rc;
}
