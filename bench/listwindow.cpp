// A list window opening on 100,000 rows x 8 columns (six texts, a quantity
// and an amount): the query and its record set, the grid fill the list
// windows do (row count, rows written with redraw off, two number columns, a
// total row with SUM formulas) and the first paint of the grid. Real time,
// median of 5 runs; the phases are reported as counters (ms). Starts a
// throwaway server of its own.
//   build/bench/bench_listwindow
#include "BenchServer.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 8;

bool prepare()
{
    cMySQL db;
    if (!BenchServer::freshDatabase(db)) return false;
    db.query(QStringLiteral("CREATE TABLE bench.l (id INT PRIMARY KEY, c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), "
                            "c4 VARCHAR(40), c5 VARCHAR(40), c6 VARCHAR(40), qty DECIMAL(15,3), amount DECIMAL(15,3))"));
    return BenchServer::insertRows(db, QStringLiteral("bench.l"), kRows, [](int r) {
        QString v = QString::number(r);
        for (int c = 0; c < 6; ++c) v += QStringLiteral(",'") + BenchServer::word(r, c) + QLatin1Char('\'');
        return v + QStringLiteral(",%1,%2").arg(QString::number(r % 50 + 1), QString::number((r % 997) * 1250 + 500));
    });
}

void BM_OpenListWindow(benchmark::State& state)
{
    double queryMs = 0, fillMs = 0, paintMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto view = std::make_unique<SpreadView>();
        view->resize(1000, 700);
        Spread& sp = view->spread();
        sp.setMaxCols(kCols);
        CommonSpreadDesign(sp, true, true, true, true, true);
        SetSpreadNumCol(sp, 7, 0);
        SetSpreadNumCol(sp, 8, 0);

        RecordsetPtr rs;
        if (GetRecordset(rs, QStringLiteral("SELECT c1, c2, c3, c4, c5, c6, qty, amount FROM l ORDER BY id")) != kRows || !rs)
            state.SkipWithError("query failed");
        const qint64 queried = clock.elapsed();

        sp.setReDraw(false);
        sp.setMaxRows(rs ? rs->RecordCount() : 0);
        int row = 1;
        for (; rs && !rs->isEOF(); rs->MoveNext(), ++row)
            for (int c = 0; c < kCols; ++c) sp.setText(c + 1, row, rs->value(c));
        CloseRecordset(rs);
        sp.setReDraw(true);
        AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
        SetTotalFormula(sp, 7);
        SetTotalFormula(sp, 8);
        const qint64 filled = clock.elapsed();

        view->show();
        QImage img(view->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&img);
            view->render(&p);
        }
        const qint64 painted = clock.elapsed();
        queryMs += double(queried);
        fillMs += double(filled - queried);
        paintMs += double(painted - filled);

        state.PauseTiming();
        view.reset();   // closing the window is not part of opening it
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["query_ms"] = queryMs / n;
    state.counters["fill_ms"] = fillMs / n;
    state.counters["paint_ms"] = paintMs / n;
}

BENCHMARK(BM_OpenListWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    BenchServer server;
    if (!server.ok() || !prepare()) return 1;
    int rc = 1;
    if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) rc = BenchServer::run(argc, argv);
    DBClose();
    return rc;
}
