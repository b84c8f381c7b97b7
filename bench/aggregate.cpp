// The aggregate tables and the issuance summary at the sizes of a busy
// office: 5,000 customers, 100,000 two-line invoices of office 1 in the first
// quarter of 2024, 50,000 of office 1 in the second, 50,000 of office 2 in
// the first and 200,000 of office 1 in the half-year before.
//   - the aggregate window's LoadSummary for office 1 and the quarter against
//     its two queries fetched alone (counter ratio; goal at most 1.3), and
//     whether the sums query reads the index on office and date (counter
//     index: 1 when EXPLAIN names ix_taxlist_m_office_date; counter
//     sums_rows: customers and sides);
//   - the issuance summary's LoadAmount over the quarter: statements sent
//     (counter statements; one), its time;
//   - 10,000 rows written into the print's working file after its
//     preparation (goal under 0.5 s);
//   - the print of 2,000 and 10,000 rows onto the PDF device through the
//     preview: time per sheet (counter ms_per_sheet; equal at both sizes when
//     the time grows linearly).
// Median of 5 runs. Starts a throwaway server of its own.
//   build/bench/bench_aggregate
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "platform/Paths.h"
#include "taxinvoice/TaxAmountLogic.h"
#include "taxinvoice/TaxTotLogic.h"
#include "taxinvoice/modSumBill.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 5000;
constexpr int kInvoices = 100000;

QuietPresenter g_presenter;

bool run(const QString& sql)
{
    long rows = 0;
    return SQLExecuteChecked(sql, &rows);
}

// Inserts rows in batches of 500 inside one transaction.
bool insertAll(const QString& head, int count, const std::function<QString(int)>& values)
{
    DbTransaction tx;
    if (!tx.started()) return false;
    QStringList batch;
    for (int i = 0; i < count; ++i) {
        batch << values(i);
        if (batch.size() == 500 || i == count - 1) {
            if (!run(head + batch.join(QLatin1Char(',')))) return false;
            batch.clear();
        }
    }
    return tx.commit();
}

// Invoice n of a block: its code, office and date within the quarter starting at `first`.
struct Block {
    qint64 codeBase;
    int office;
    QDate first;
    int count;
};

bool fillInvoices(const Block& b)
{
    auto code = [&](int i) { return QStringLiteral("%1").arg(b.codeBase + i, 12, 10, QLatin1Char('0')); };
    auto head = [&](int i) {
        const QDate d = b.first.addDays(i % 90);
        return QStringLiteral("('%1', %2, %3, %4, %5, '%6', '%7')")
            .arg(code(i))
            .arg(b.office)
            .arg(i % 3 == 0 ? 0 : 1)       // a third purchases
            .arg(i % 2)                     // from statements or direct
            .arg(i % 10 == 0 ? 0 : 1)       // a tenth tax-free
            .arg(i % kCustomers + 1, 6, 10, QLatin1Char('0'))
            .arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    };
    if (!insertAll(QStringLiteral("INSERT INTO taxlist_m (code, ocode, part, immd, taxtype, ccode, issuedate) VALUES "), b.count, head))
        return false;
    return insertAll(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES "), 2 * b.count,
                     [&](int k) {
                         const int i = k / 2;
                         const int amount = 1000 + (k * 37) % 90000;
                         const int tax = i % 10 == 0 ? 0 : amount / 10;
                         return QStringLiteral("('%1', %2, '품목', 1, %3, %3, %4)").arg(code(i)).arg(k % 2 + 1).arg(amount).arg(tax);
                     });
}

bool fillData()
{
    run(QStringLiteral("UPDATE office SET compname = '본사', compsn = '123-45-67890' WHERE code = 1"));
    run(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '지점', '222-22-22222')"));
    if (!insertAll(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn) VALUES "), kCustomers, [](int i) {
            return QStringLiteral("('%1', '거래처%2', '약칭%2', '%3-%4-%5')")
                .arg(i + 1, 6, 10, QLatin1Char('0'))
                .arg(i + 1)
                .arg(100 + i % 900)
                .arg(10 + i % 90)
                .arg(10000 + i);
        }))
        return false;
    if (!fillInvoices({100000000000, 1, QDate(2024, 1, 1), kInvoices})
        || !fillInvoices({200000000000, 1, QDate(2024, 4, 1), kInvoices / 2})
        || !fillInvoices({300000000000, 2, QDate(2024, 1, 1), kInvoices / 2})
        || !fillInvoices({400000000000, 1, QDate(2023, 7, 1), kInvoices})
        || !fillInvoices({500000000000, 1, QDate(2023, 10, 1), kInvoices}))
        return false;
    // The statistics a database in use has.
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("ANALYZE TABLE customer, taxlist_m, taxlist_d"));
    CloseRecordset(rs);
    return true;
}

taxinvoice::SummaryFilter quarter()
{
    taxinvoice::SummaryFilter f;
    f.from = QStringLiteral("2024-01-01");
    f.to = QStringLiteral("2024-03-31");
    f.office = 1;
    return f;
}

void BM_LoadSummary(benchmark::State& state)
{
    const taxinvoice::SummaryFilter f = quarter();
    RecordsetPtr explain;
    GetRecordset(explain, QStringLiteral("EXPLAIN ") + taxinvoice::SummarySumsSQL(f));
    bool index = false;
    for (int r = 0; explain && r < explain->RecordCount(); ++r)
        if (explain->rawValue(r, explain->columnIndex(QStringLiteral("table"))) == QStringLiteral("m"))
            index = explain->rawValue(r, explain->columnIndex(QStringLiteral("key"))) == QStringLiteral("ix_taxlist_m_office_date");
    CloseRecordset(explain);
    double whole = 0, queries = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        RecordsetPtr sums, counts;
        GetRecordset(sums, taxinvoice::SummarySumsSQL(f));
        GetRecordset(counts, taxinvoice::SummaryCountsSQL(f));
        CloseRecordset(sums);
        CloseRecordset(counts);
        queries += double(t.nsecsElapsed());

        spread::Spread sp;
        taxinvoice::InitSummarySheet(sp);
        t.restart();
        sp.setReDraw(false);
        rows = taxinvoice::LoadSummaryRows(sp, f, 0);
        sp.setReDraw(true);
        const double ns = double(t.nsecsElapsed());
        whole += ns;
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["sums_rows"] = rows;
    state.counters["queries_ms"] = queries / state.iterations() / 1e6;
    state.counters["ratio"] = whole / queries;
    state.counters["index"] = index ? 1 : 0;
    state.counters["boxes"] = g_presenter.boxes;
}

void BM_LoadAmount(benchmark::State& state)
{
    int statements = 0, rows = 0;
    for (auto _ : state) {
        spread::Spread sp;
        taxinvoice::InitAmountSheet(sp);
        StatementRecorder rec;
        sp.setReDraw(false);
        rows = taxinvoice::LoadAmountRows(sp, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"));
        sp.setReDraw(true);
        statements = rec.count();
    }
    state.counters["statements"] = statements;
    state.counters["rows"] = rows;
}

void insertDetails(int rows)
{
    QString date3;
    taxinvoice::SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3);
    for (int i = 0; i < rows; ++i)
        taxinvoice::SumBill_InsDetail(QStringLiteral("%1-%2-%3").arg(100 + i % 900).arg(10 + i % 90).arg(10000 + i),
                                      QStringLiteral("거래처%1 '상사'").arg(i), 1 + i % 9,
                                      Decimal::fromUnits(qint64(1234567) * (i + 1)), Decimal::fromUnits(123456 * (i % 100)),
                                      QStringLiteral("약칭%1").arg(i, 5, 10, QLatin1Char('0')), i % 2, QString());
}

void BM_WorkingFile(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) insertDetails(rows);
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["boxes"] = g_presenter.boxes;
}

void BM_PrintPdf(benchmark::State& state)
{
    const int rows = int(state.range(0));
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    insertDetails(rows);
    // Two kinds of rows/2 each: a first sheet of 10 lines, then sheets of 20.
    const int sheets = 2 * (1 + (rows / 2 - 10 + 19) / 20);
    double ns = 0;
    for (auto _ : state) {
        preview.answer({testsupport::PreviewStandIn::Print});
        QElapsedTimer t;
        t.start();
        taxinvoice::SumBill_Print();
        ns += double(t.nsecsElapsed());
    }
    state.counters["sheets"] = sheets;
    state.counters["ms_per_sheet"] = ns / 1e6 / double(state.iterations()) / sheets;
    state.counters["boxes"] = g_presenter.boxes;
}

BENCHMARK(BM_LoadSummary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime();
BENCHMARK(BM_LoadAmount)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_WorkingFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PrintPdf)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    msg::setPresenter(&g_presenter);
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 0;
        if (BenchServer::freshSchema(QStringLiteral("bench"))
            && DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench")) && fillData()
            && taxinvoice::SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), taxinvoice::SumBillTemplateName()))
            rc = BenchServer::run(argc, argv);
        taxinvoice::SumBill_Close();
        DBClose();
    }
    return rc;
}
