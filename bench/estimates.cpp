// The estimate window at estimate sizes:
//   - opening a saved estimate of 10 and of 1,000 lines: DispData to the
//     first paint of the window; the statements sent are counted (they do not
//     grow with the lines);
//   - typing 1,000 lines into one estimate as a user does (product name and
//     Enter, quantity and Enter): the time of each line's two cells, reported
//     for the 10th and the 1,000th line (median of the ten lines around each),
//     and the statements each saved cell sends;
//   - the estimate search window over 100,000 estimates of the login office in
//     the period (three lines each; 20,000 of another office present): the
//     list filled, against the same query fetched into a record set alone;
//   - printing estimates of 200 and 1,000 lines (10 and 50 pages) through the
//     preview onto the PDF device: the time per page.
// Real time, median of 5 runs. Starts a throwaway server of its own.
//   build/bench/bench_estimates
#include "BenchServer.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "estimates/EstimateStore.h"
#include "estimates/EstimateWindows.h"
#include "estimates/FrmEsti_sel.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The search window's rows in March: the 100,000 estimates of office 1 made
// for it and the three of the opening benchmark.
constexpr long kListedRows = 100003;

bool prepare()
{
    cMySQL db;
    if (!BenchServer::freshSchema(QStringLiteral("bench"))
        || !db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0, true))
        return false;
    db.query(QStringLiteral("INSERT INTO customer (code, compname, compalias, part) VALUES ('000001', '한빛상사', '한빛상사', 1)"));
    db.query(QStringLiteral("INSERT INTO product_m (code, name, norm, classcode, unit) VALUES ('000101', '볼트', 'M8', '0001', 'EA')"));
    db.query(QStringLiteral("INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('000101', 1, 1200)"));
    for (int lines : {10, 200, 1000}) {
        const QString code = QStringLiteral("2503140100%1").arg(lines == 10 ? 10 : lines == 200 ? 20 : 99);
        db.query(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount) "
                                "VALUES ('%1', 1, '000001', '2025-03-14', '공구 납품', %2)")
                     .arg(code)
                     .arg(lines * 3600));
        if (!BenchServer::insertRows(db, QStringLiteral("estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount)"),
                                     lines, [&](int r) {
                                         return QStringLiteral("'%1', %2, '000101', '%3', 'M8', 'EA', 3, 1200, 3600")
                                             .arg(code)
                                             .arg(r + 1)
                                             .arg(BenchServer::word(r, 0));
                                     }))
            return false;
    }
    // The search window's estimates: 100,000 of office 1 in March (three lines
    // each), 20,000 of office 2; codes of user 02, so they never meet the typed ones.
    constexpr int kListed = 100000, kOther = 20000;
    const auto estimateCode = [](int i) {
        return QStringLiteral("2503%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("02")
            + QStringLiteral("%1").arg(i / 28, 4, 10, QLatin1Char('0'));
    };
    if (!BenchServer::insertRows(db, QStringLiteral("estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, state)"),
                                 kListed + kOther, [&](int i) {
                                     return QStringLiteral("'%1', %2, '000001', '2025-03-%3', '2025-04-01', '%4', %5, %6")
                                         .arg(estimateCode(i))
                                         .arg(i < kListed ? 1 : 2)
                                         .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(BenchServer::word(i, 1))
                                         .arg((i % 997) * 1250)
                                         .arg(i % 3);
                                 }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("estimate_d (mcode, seq, pcode, pname, qnt, price, amount)"),
                                 (kListed + kOther) * 3, [&](int r) {
                                     return QStringLiteral("'%1', %2, '000101', '볼트', 1, 1200, 1200").arg(estimateCode(r / 3)).arg(r % 3 + 1);
                                 }))
        return false;
    return !db.err_no();
}

bool connect()
{
    g_nOfficeCode = 1;
    g_sUserCode = QStringLiteral("01");
    return DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"));
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_OpenEstimate(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QString code = QStringLiteral("2503140100%1").arg(lines == 10 ? 10 : 99);
    auto w = std::make_unique<estimates::FrmSlip_esti>();
    w->show();
    QApplication::processEvents();
    QImage page(w->size(), QImage::Format_ARGB32);
    int statements = 0;
    for (auto _ : state) {
        StatementRecorder count;
        w->DispData(code);
        w->render(&page);
        statements = count.count();
        if (w->sheet().maxRows() != lines + 1) state.SkipWithError("lines missing");
    }
    state.counters["statements"] = statements;
}

// Types 1,000 lines; each line is its product name and Enter, then its quantity and Enter.
void BM_TypeLines(benchmark::State& state)
{
    constexpr int kLines = 1000;
    double at10 = 0, at1000 = 0;
    int perName = 0, perQuantity = 0;
    for (auto _ : state) {
        SQLExecute(QStringLiteral("DELETE FROM estimate_m WHERE code LIKE '25031401%' AND code NOT IN ('250314010010', '250314010020', '250314010099')"));
        auto w = std::make_unique<estimates::FrmSlip_esti>();
        w->show();
        QApplication::processEvents();
        w->fbCust->setText(QStringLiteral("한빛상사"));
        w->fbCust->ProcFind();
        spread::Spread& sp = w->sheet();
        std::vector<double> ms;
        ms.reserve(kLines);
        auto type = [&](int col, int row, const QString& text) {
            sp.setActiveCell(col, row);
            QWidget* target = w->spList;
            for (QChar ch : text) {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                if (w->spList->editor()) target = w->spList->editor();
            }
            QTest::keyClick(target, Qt::Key_Return);
        };
        for (int row = 1; row <= kLines; ++row) {
            QElapsedTimer clock;
            clock.start();
            StatementRecorder name;
            type(1, row, QStringLiteral("볼트"));
            const int nameStatements = name.count();
            StatementRecorder quantity;
            type(3, row, QStringLiteral("3"));
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (row == kLines) {
                perName = nameStatements;
                perQuantity = quantity.count();
            }
        }
        if (sp.maxRows() != kLines + 1 || w->code().isEmpty()) state.SkipWithError("lines not saved");
        at10 = median(std::vector<double>(ms.begin() + 5, ms.begin() + 15));
        at1000 = median(std::vector<double>(ms.end() - 10, ms.end()));
        state.SetIterationTime(std::accumulate(ms.begin(), ms.end(), 0.0) / 1000.0);
    }
    state.counters["ms_line10"] = at10;
    state.counters["ms_line1000"] = at1000;
    state.counters["statements_name"] = perName;
    state.counters["statements_quantity"] = perQuantity;
}

// The list filled by the window and the same query fetched alone, taken in
// turns so that both meet the server in the same state; medians of the runs.
void BM_PickList(benchmark::State& state)
{
    estimates::FrmEsti_sel w;
    w.htDate->SetText1(QStringLiteral("2025-03-01"));
    w.htDate->SetText2(QStringLiteral("2025-03-31"));
    const QString sql = estimates::EstimateListSql(1, QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"), QString());
    std::vector<double> alone, filled;
    int statements = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RecordsetPtr rs;
        if (GetRecordset(rs, sql) != kListedRows) state.SkipWithError("estimates missing");
        CloseRecordset(rs);
        alone.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        StatementRecorder count;
        if (w.Refresh_Sheet() != kListedRows) state.SkipWithError("estimates missing");
        filled.push_back(double(clock.nsecsElapsed()) / 1e6);
        statements = count.count();
        state.SetIterationTime(filled.back() / 1000.0);
    }
    state.counters["ms_query_alone"] = median(alone);
    state.counters["ms_list_filled"] = median(filled);
    state.counters["ratio"] = median(filled) / median(alone);
    state.counters["statements"] = statements;
}

void BM_PrintEstimate(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int pages = (lines - 1) / 20 + 1;
    testsupport::PrinterStandIn printers;
    testsupport::PreviewStandIn preview;
    auto w = std::make_unique<estimates::FrmSlip_esti>();
    w->DispData(QStringLiteral("2503140100%1").arg(lines == 200 ? 20 : 99));
    double ms = 0;
    for (auto _ : state) {
        preview.answer({testsupport::PreviewStandIn::Print});
        const int before = int(printers.files().size());
        QElapsedTimer clock;
        clock.start();
        w->PrintEsti();
        ms += double(clock.nsecsElapsed()) / 1e6;
        if (printers.files().size() == before) state.SkipWithError("nothing printed");
    }
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = ms / double(state.iterations()) / pages;
}

BENCHMARK(BM_PickList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_PrintEstimate)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenEstimate)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    // Settings and layout files of this run only.
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    // Boxes answered at once (none is expected).
    msg::setPresenter(&testsupport::presenter());
    setTodayForTests(QDate(2025, 3, 14));
    BenchServer server;
    if (!server.ok() || !prepare() || !connect()) {
        fprintf(stderr, "benchmark server could not be prepared\n");
        return 1;
    }
    masterdata::RegisterMasterDataWindows();
    estimates::RegisterEstimateWindows();
    const int rc = BenchServer::run(argc, argv);
    DBClose();
    return rc;
}
