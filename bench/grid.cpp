// The grid component at list-window sizes:
//   - filling a grid from a 100,000-row x 8-column record set the way the list
//     windows do (row count set, rows written with redraw off, two number
//     columns, a total row with SUM formulas), against building that record set
//     (every value decoded from CP949 bytes and appended, as the database client
//     does after fetching); bytes per cell are reported as a counter;
//   - InsertSubTotal over 10,000 and 100,000 rows in groups of 10;
//   - hiding every row of 10,000 and 100,000 rows, in the model and in a view;
//   - painting a view scrolled to the top, middle and end of 1,000 and 100,000 rows.
// The record set is built in memory (no server): the same word mix as the
// record-set benchmark, six text columns and two number columns.
//   build/bench/bench_grid
#include "core/text/Cp949.h"
#include "core/db/Recordset.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 8;

// The fetched rows as the database hands them over: CP949 bytes.
const std::vector<QByteArray>& fetchedBytes(int rows)
{
    static std::vector<QByteArray> bytes;
    static int built = 0;
    if (built != rows) {
        const QStringList words = {QStringLiteral("세금계산서"), QStringLiteral("ABC-123"), QStringLiteral("거래명세표 2024"),
                                   QStringLiteral("(주)벨란"), QStringLiteral("product name"), QStringLiteral("서울시 강남구 101"),
                                   QStringLiteral("0001234"), QStringLiteral("똠방각하 ￦1,000")};
        bytes.clear();
        bytes.reserve(std::size_t(rows) * kCols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 6; ++c) bytes.push_back(cp949::encode(words[(r + c) % words.size()] + QString::number(r % 97)));
            bytes.push_back(QByteArray::number(r % 50 + 1));              // quantity
            bytes.push_back(QByteArray::number((r % 997) * 1250 + 500));  // amount
        }
        built = rows;
    }
    return bytes;
}

RecordsetPtr buildRecordset(int rows)
{
    const auto& bytes = fetchedBytes(rows);
    QVector<Recordset::Column> cols;
    for (int c = 0; c < kCols; ++c) cols.push_back({QStringLiteral("c%1").arg(c + 1), 40});
    auto rs = std::make_shared<Recordset>(cols);
    rs->reserveRows(rows);
    for (const QByteArray& b : bytes) rs->appendValue(cp949::decode(b));
    rs->commitRows();
    return rs;
}

// The list windows' fill.
void fillGrid(Spread& sp, Recordset& rs)
{
    sp.setMaxCols(kCols);
    CommonSpreadDesign(sp, true, true, true, true, true);
    SetSpreadNumCol(sp, 7, 0);
    SetSpreadNumCol(sp, 8, 0);
    sp.setReDraw(false);
    sp.setMaxRows(rs.RecordCount());
    int row = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        ++row;
        for (int c = 0; c < kCols; ++c) sp.setText(c + 1, row, rs.Fields(c).Value());
    }
    sp.setReDraw(true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 7);
    SetTotalFormula(sp, 8);
}

void BM_RecordsetBuild(benchmark::State& state)
{
    const int rows = int(state.range(0));
    fetchedBytes(rows);
    for (auto _ : state) {
        RecordsetPtr rs = buildRecordset(rows);
        benchmark::DoNotOptimize(rs);
        state.PauseTiming();
        rs.reset();   // as for the grid: releasing is not part of the build
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_GridFill(benchmark::State& state)
{
    const int rows = int(state.range(0));
    RecordsetPtr rs = buildRecordset(rows);
    double bytesPerCell = 0;
    for (auto _ : state) {
        auto sp = std::make_unique<Spread>();
        fillGrid(*sp, *rs);
        state.PauseTiming();
        bytesPerCell = double(sp->memoryBytes()) / (double(rows) * kCols);
        if (sp->text(8, sp->maxRows()).isEmpty()) state.SkipWithError("no total");
        sp.reset();   // releasing the grid is not part of the fill
        state.ResumeTiming();
    }
    state.counters["bytes_per_cell"] = bytesPerCell;
    state.SetItemsProcessed(state.iterations() * rows);
}

// Keys in column 1 in groups of 10 rows.
void fillGroups(Spread& sp, int rows)
{
    sp.setMaxCols(4);
    SetSpreadNumCol(sp, 3, 0);
    sp.setReDraw(false);
    sp.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        sp.setText(1, r, QStringLiteral("거래처%1").arg((r - 1) / 10, 6, 10, QLatin1Char('0')));
        sp.setText(3, r, QString::number(r));
    }
    sp.setReDraw(true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 3);
}

void BM_InsertSubTotal(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Spread sp;
        fillGroups(sp, rows);
        state.ResumeTiming();
        InsertSubTotal(sp, 1, {3}, 0, 2, 0, 1, true, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0, false, 0);
        state.PauseTiming();
        if (sp.maxRows() != rows + rows / 10 + 1) state.SkipWithError("wrong row count");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_HideRowsModel(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Spread sp;
    fillGroups(sp, rows);
    bool hide = true;
    for (auto _ : state) {
        sp.setReDraw(false);
        for (int r = 1; r <= sp.maxRows(); ++r) sp.setRowHidden(r, hide);
        sp.setReDraw(true);
        hide = !hide;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_HideRowsView(benchmark::State& state)
{
    const int rows = int(state.range(0));
    SpreadView view;
    view.resize(800, 600);
    fillGroups(view.spread(), rows);
    Spread& sp = view.spread();
    bool hide = true;
    for (auto _ : state) {
        sp.setReDraw(false);
        for (int r = 1; r <= sp.maxRows(); ++r) sp.setRowHidden(r, hide);
        sp.setReDraw(true);
        hide = !hide;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Paints the view scrolled to the top (0), middle (1) or end (2).
void BM_Paint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int where = int(state.range(1));
    SpreadView view;
    view.resize(800, 600);
    fillGroups(view.spread(), rows);
    view.show();
    const int top = where == 0 ? 1 : (where == 1 ? rows / 2 : rows - 20);
    view.spread().setTopRow(top);
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        view.render(&p);
    }
}

BENCHMARK(BM_RecordsetBuild)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFill)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSubTotal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideRowsModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideRowsView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint)->Args({1000, 0})->Args({1000, 1})->Args({1000, 2})->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
