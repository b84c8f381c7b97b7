// Importing the previous generation's data: 10,000 products, 10,000
// customers, 20,000 statements with 100,000 lines (five to a statement, about
// 55 statements a day), read through the Access-reader seam from tables held
// in memory, judged, then deleted and written in one unit of work with
// INSERTs of 500 rows. Each run replaces what the one before wrote. Real time,
// median of 5 runs (goal: under 5 s); the reading and the writing are
// reported as counters (ms). A throwaway server of its own.
//   build/bench/bench_oldimport
#include "BenchServer.h"
#include "core/db/modMySQL_Func.h"
#include "platform/AccessReader.h"
#include "platform/Paths.h"
#include "tools/OldDataImport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kProducts = 10000, kCustomers = 10000, kStatements = 20000, kLinesEach = 5;
namespace oldver = tools::oldver;

QString code(const char* prefix, int i) { return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

QMap<QString, localstore::Table> oldTables()
{
    QMap<QString, localstore::Table> t;
    localstore::Table& p = t[QStringLiteral("product")];
    p.columns = QStringList{"code", "pname", "pnorm", "unit", "buyprice", "saleprice", "bigo"};
    for (int i = 0; i < kProducts; ++i)
        p.rows << QStringList{code("P", i), BenchServer::word(i, 0), BenchServer::word(i, 1), i % 7 ? QStringLiteral("EA") : QString(),
                              QString::number(1000 + i % 500), QStringLiteral("%1.5").arg(1500 + i % 700), BenchServer::word(i, 3)};
    localstore::Table& c = t[QStringLiteral("trader")];
    c.columns = QStringList{"code", "c_name", "u_name", "serial", "phone", "fax", "hphone", "post", "addr1", "addr2", "status", "item", "bigo"};
    for (int i = 0; i < kCustomers; ++i)
        c.rows << QStringList{code("C", i), BenchServer::word(i, 2), QStringLiteral("홍길동%1").arg(i % 100),
                              QStringLiteral("123-45-%1").arg(i % 100000, 5, 10, QLatin1Char('0')), QStringLiteral("02-123-4567"),
                              QStringLiteral("02-123-4568"), QStringLiteral("010-1234-5678"), QStringLiteral("135-080"),
                              QStringLiteral("서울시 강남구 역삼동 %1번지 %2층").arg(i % 1000).arg(i % 20),
                              QStringLiteral("%1층").arg(i % 20), QStringLiteral("도소매"), QStringLiteral("문구"), QString()};
    localstore::Table& m = t[QStringLiteral("master")];
    m.columns = QStringList{"billdate", "billno", "ccode"};
    localstore::Table& d = t[QStringLiteral("detail")];
    d.columns = QStringList{"billno", "billseq", "pname", "unit", "quant", "price", "amount", "vat"};
    const QDate first(2007, 1, 1);
    for (int i = 0; i < kStatements; ++i) {
        m.rows << QStringList{first.addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QString::number(i + 1),
                              code("C", i % kCustomers)};
        for (int s = kLinesEach; s >= 1; --s)
            d.rows << QStringList{QString::number(i + 1), QString::number(s), BenchServer::word(i, s), QStringLiteral("EA"),
                                  QString::number(s), QStringLiteral("1000"), QString::number(s * 1000), QString::number(s * 100)};
    }
    return t;
}

QString g_folder;

void BM_ImportOldData(benchmark::State& state)
{
    double readMs = 0, writeMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        oldver::OldData data;
        QString why;
        if (!oldver::ReadOldData(g_folder, oldver::kProducts | oldver::kCustomers | oldver::kSales, QStringLiteral("00"), data, &why)
            || !data.refused.isEmpty()) {
            state.SkipWithError("reading failed");
            break;
        }
        const qint64 read = clock.elapsed();
        const oldver::WriteResult r = oldver::WriteOldData(data, 1, QDateTime(QDate(2024, 1, 1), QTime(9, 0)), {});
        if (!r.ok || data.lineCount != kStatements * kLinesEach) {
            state.SkipWithError(r.failure.toUtf8().constData());
            break;
        }
        readMs += double(read);
        writeMs += double(clock.elapsed() - read);
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_ms"] = readMs / n;
    state.counters["write_ms"] = writeMs / n;
}

double g_median = 0;

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") g_median = r.GetAdjustedRealTime();
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_ImportOldData)->Unit(benchmark::kSecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    paths::setRootOverride(home.path() + QStringLiteral("/home"));
    g_folder = home.path() + QStringLiteral("/old");
    QDir().mkpath(g_folder);
    for (const char* f : {"dbbasic.mdb", "dbBill.mdb"}) {
        QFile file(g_folder + QLatin1Char('/') + QString::fromLatin1(f));
        file.open(QIODevice::WriteOnly);
    }
    const QMap<QString, localstore::Table> tables = oldTables();
    mdb::SetTableReader([&tables](const QString&, const QString& table, localstore::Table& out, QString*) {
        out = tables.value(table.toLower());
        return tables.contains(table.toLower());
    });
    BenchServer server;
    if (!server.ok() || !BenchServer::freshSchema(QStringLiteral("bench"))) return 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("import of %d products, %d customers, %d statements, %d lines (median): %.2f s (goal: under 5 s)\n", kProducts,
                kCustomers, kStatements, kStatements * kLinesEach, g_median);
    DBClose();
    return 0;
}
