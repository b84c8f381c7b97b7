// The cost of a numbered insert (GetNextCode + InsertWithNextCode: a MAX read
// and an INSERT that may clash and retry) per row, against a plain INSERT of a
// code the caller already knows; and per row with 8 users numbering at once,
// each a process with a connection of its own. Median of 5 runs. Starts a
// throwaway server of its own.
//   build/bench/bench_numbering
#include "BenchServer.h"
#include "core/db/modMySQL_Func.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 400;

QString socketPath() { return BenchServer::socketPath(); }

void freshTable()
{
    SQLExecute(QStringLiteral("DROP TABLE IF EXISTS customer"));
    SQLExecute(QStringLiteral("CREATE TABLE customer (code VARCHAR(6) COLLATE latin1_general_ci NOT NULL, "
                              "compname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '', PRIMARY KEY (code)) "
                              "ENGINE=InnoDB DEFAULT CHARSET=latin1"));
}

QString insertSql(const QString& code, int i)
{
    return QStringLiteral("INSERT INTO customer (code, compname) VALUES ('%1', '거래처%2')").arg(CnvSQLData(code), QString::number(i));
}

void BM_PlainInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshTable();
        state.ResumeTiming();
        for (int i = 1; i <= kRows; ++i)
            if (!SQLExecuteChecked(insertSql(QString::number(i).rightJustified(6, QLatin1Char('0')), i)))
                state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_NumberedInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshTable();
        state.ResumeTiming();
        for (int i = 1; i <= kRows; ++i) {
            const QString code = InsertWithNextCode([] { return GetNextCode(QStringLiteral("customer"), QStringLiteral("code"), 6); },
                                                    [i](const QString& c) { return insertSql(c, i); });
            if (code.isEmpty()) state.SkipWithError("numbered insert failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// 8 users x kRows / 8 rows each; the time per row of the whole.
void BM_NumberedInsert8Users(benchmark::State& state)
{
    constexpr int kUsers = 8;
    for (auto _ : state) {
        state.PauseTiming();
        freshTable();
        state.ResumeTiming();
        std::vector<std::unique_ptr<QProcess>> users;
        for (int u = 0; u < kUsers; ++u) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(NUMBERING_WRITER),
                     {socketPath(), QStringLiteral("bench"), QString::number(kRows / kUsers), QStringLiteral("u%1-").arg(u)});
            users.push_back(std::move(p));
        }
        for (auto& p : users)
            if (!p->waitForFinished(120000) || p->exitCode() != 0) state.SkipWithError("a user lost rows or saw a box");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_NumberedInsert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_NumberedInsert8Users)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL admin;
        if (BenchServer::freshDatabase(admin) && DBInit(socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) rc = BenchServer::run(argc, argv);
        DBClose();
    }
    return rc;
}
