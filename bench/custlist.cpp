// Opening the customer list on 100,000 customers of the login office: the
// window made, shown and filled (its count, its query, the grid filled row by
// row) and painted once, against the same SELECT fetched into a record set
// alone. Real time, median of 5 runs; the ratio of the medians is printed at
// the end (goal: at most 1.3, and the opening under 300 ms); the phases of
// the opening are reported as counters (ms). Offscreen
// platform, a throwaway server of its own.
//   build/bench/bench_custlist
#include "BenchServer.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "grid/Spread.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/FrmCust_admin.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <mysql.h>

namespace {

constexpr int kRows = 100000;

bool prepare()
{
    cMySQL db;
    if (!BenchServer::freshSchema(QStringLiteral("bench"))
        || !db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QString(), 3306, QString(), 0, true))
        return false;
    return BenchServer::insertRows(
        db, QStringLiteral("bench.customer (code, ocode, compname, compalias, ceoname, telno1, compsn, addr1, addr2, bigo, part)"),
        kRows, [](int r) {
            // Texts of the columns' sizes: names and addresses of mixed Korean and ASCII.
            const QStringList v = {QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0')), BenchServer::word(r, 0),
                                   BenchServer::word(r, 1), QStringLiteral("홍길동%1").arg(r % 100),
                                   QStringLiteral("02-123-%1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("123-45-%1").arg(r % 100000, 5, 10, QLatin1Char('0')),
                                   BenchServer::word(r, 5), QStringLiteral("%1번지").arg(r % 1000), BenchServer::word(r, 7)};
            QString row = QLatin1Char('\'') + v[0] + QStringLiteral("',1");
            for (int i = 1; i < v.size(); ++i) row += QStringLiteral(",'") + v[i] + QLatin1Char('\'');
            return row + QStringLiteral(",1");
        });
}

const QString& listSql()
{
    static const QString sql = masterdata::CustListSql(QString(), 1, false, TextSearch());
    return sql;
}

std::map<std::string, std::vector<double>> g_times;

void BM_RecordsetAlone(benchmark::State& state)
{
    for (auto _ : state) {
        RecordsetPtr rs;
        if (GetRecordset(rs, listSql()) != kRows) state.SkipWithError("query failed");
        state.PauseTiming();
        CloseRecordset(rs);
        state.ResumeTiming();
    }
}

void BM_OpenCustList(benchmark::State& state)
{
    QImage img(1100, 700, QImage::Format_ARGB32_Premultiplied);
    double makeMs = 0, listMs = 0, paintMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto* w = new masterdata::FrmCust_admin;   // with the record count
        const qint64 made = clock.elapsed();
        w->show();
        QApplication::processEvents();   // the opening: placement, layout file, the list
        const qint64 listed = clock.elapsed();
        w->render(&img);                 // the first paint
        makeMs += double(made);
        listMs += double(listed - made);
        paintMs += double(clock.elapsed() - listed);
        state.PauseTiming();
        if (w->list().maxRows() != kRows) state.SkipWithError("not filled");
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["make_ms"] = makeMs / n;
    state.counters["list_ms"] = listMs / n;
    state.counters["paint_ms"] = paintMs / n;
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") g_times[r.run_name.function_name] = {r.GetAdjustedRealTime()};
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_RecordsetAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenCustList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    BenchServer server;
    if (!server.ok() || !prepare()) return 1;
    g_nOfficeCode = 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto alone = g_times.find("BM_RecordsetAlone"), open = g_times.find("BM_OpenCustList");
    if (alone != g_times.end() && open != g_times.end() && alone->second[0] > 0)
        std::printf("open / record set alone (medians): %.2f\n", open->second[0] / alone->second[0]);
    DBClose();
    return 0;
}
