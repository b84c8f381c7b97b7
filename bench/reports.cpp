// The sales report and the invoice graph at the sizes of a busy office: a
// year (2023) of 100,000 statements with 300,000 lines for 300 customers, and
// a year of 100,000 invoices with 200,000 lines.
//   - the sales report over a month (about 8,300 statements) and over the
//     year, in each grouping: statements sent (counter statements: one, the
//     per-customer grouping reading its product names with its groups),
//     records; goal under 1 s for the month;
//   - the split of one year's report: the server's share (the statement and
//     the reading of its record set, counter server_ms) against the report's
//     own work on the record set (labels, signs, cells, total, sub-totals,
//     counter own_ms), and that against a plain grid fill of the
//     same record set, every field into a cell of its own with the total row
//     (counter plain_ms, ratio = own / plain; goal at most 1.5);
//   - the invoice graph's query of the year's sales by day and by week:
//     statements sent (one), buckets handed to the graph (at most 366);
//     goal under 1 s; and the query window's whole query with the graph
//     window filled and drawn (counter window_ms).
// Median of 5 runs. Starts a throwaway server of its own.
//   build/bench/bench_reports
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "PlainFill.h"
#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/InvoiceGraph.h"
#include "cashbook/SaleReport.h"
#include "controls/ZRTerm.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRadioButton>
#include <benchmark/benchmark.h>


namespace {

constexpr int kStatements = 100000;
constexpr int kLinesPerStatement = 3;
constexpr int kCustomers = 300;
constexpr int kProducts = 60;
constexpr int kInvoices = 100000;

QuietPresenter g_presenter;

QString dateOf(int i, int count)
{
    return QDate(2023, 1, 1).addDays(qint64(i) * 365 / count).toString(QStringLiteral("yyyy-MM-dd"));
}

// The statement code of statement i: its date as yymmdd, user "00", a serial.
QString saleCode(int i)
{
    const QString d = dateOf(i, kStatements);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + QStringLiteral("00") + QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// The invoice code of invoice i: its date as yymmdd, user "01", a serial.
QString invoiceCode(int i)
{
    const QString d = dateOf(i, kInvoices);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + QStringLiteral("01") + QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

bool fillData(cMySQL& db)
{
    if (!BenchServer::insertRows(db, QStringLiteral("customer (code, compname, compalias, part)"), kCustomers, [](int r) {
            return QStringLiteral("'%1', '거래처%2', '거래%2', 1").arg(r + 1, 6, 10, QLatin1Char('0')).arg(r % 97 * 7 + r);
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("sale_m (code, ocode, ccode, dealdate)"), kStatements, [](int i) {
            return QStringLiteral("'%1', %2, '%3', '%4'")
                .arg(saleCode(i))
                .arg(i % 10 == 0 ? 2 : 1)
                .arg(i * 7 % kCustomers + 1, 6, 10, QLatin1Char('0'))
                .arg(dateOf(i, kStatements));
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("sale_d (code, seq, pname, unit, qnt, price, amount, tax)"),
                                 kStatements * kLinesPerStatement, [](int r) {
                                     const int i = r / kLinesPerStatement;
                                     const int q = r % 20 == 7 ? -(r % 5 + 1) : r % 9 + 1;
                                     const int price = (r % 37 + 1) * 1000;
                                     const long amount = long(q) * price;
                                     return QStringLiteral("'%1', %2, '상품%3', 'EA', %4, %5, %6, %7")
                                         .arg(saleCode(i))
                                         .arg(r % kLinesPerStatement + 1)
                                         .arg(r * 13 % kProducts, 2, 10, QLatin1Char('0'))
                                         .arg(q)
                                         .arg(price)
                                         .arg(amount)
                                         .arg(amount / 10);
                                 }))
        return false;
    // Invoices: two lines each, every fifth line tax-free, purchases and sales.
    if (!BenchServer::insertRows(db, QStringLiteral("taxlist_m (code, ocode, part, issuedate)"), kInvoices, [](int i) {
            return QStringLiteral("'%1', %2, %3, '%4'").arg(invoiceCode(i)).arg(i % 10 == 0 ? 2 : 1).arg(i % 4 == 0 ? 0 : 1).arg(dateOf(i, kInvoices));
        }))
        return false;
    return BenchServer::insertRows(db, QStringLiteral("taxlist_d (code, seq, amount, tax)"), kInvoices * 2, [](int r) {
        const long amount = (r % 53 + 1) * 10000L + r % 7;
        return QStringLiteral("'%1', %2, %3, %4").arg(invoiceCode(r / 2)).arg(r % 2 + 1).arg(amount).arg(r % 5 == 0 ? 0 : amount / 10);
    });
}

cashbook::SaleReportConditions periodOf(bool year, int grouping)
{
    cashbook::SaleReportConditions c;
    c.from = QStringLiteral("2023-01-01");
    c.to = year ? QStringLiteral("2023-12-31") : QStringLiteral("2023-01-31");
    c.grouping = grouping;
    return c;
}

void BM_SaleReport(benchmark::State& state)
{
    const int grouping = int(state.range(0));
    const cashbook::SaleReportConditions c = periodOf(state.range(1) != 0, grouping);
    int statements = 0;
    long records = 0;
    for (auto _ : state) {
        spread::Spread sp;
        cashbook::InitSaleReportSheet(sp);
        StatementRecorder rec;
        sp.setReDraw(false);
        records = cashbook::FillSaleReport(sp, c, 1);
        sp.setReDraw(true);
        statements = rec.count();
    }
    state.counters["statements"] = statements;
    state.counters["records"] = double(records);
    state.counters["boxes"] = g_presenter.boxes;
}

// The plain fill of the record set, the numbers in number cells of the
// report's decimals.
double plainFill(const RecordsetPtr& rs)
{
    QList<PlainNumberCol> numbers;
    for (int f = 0; f < rs->FieldCount(); ++f) {
        const QString name = rs->columns().at(f).name;
        if (name.startsWith(QStringLiteral("sum")) || name == QStringLiteral("qnt") || name == QStringLiteral("price")
            || name == QStringLiteral("amount") || name == QStringLiteral("tax") || name == QStringLiteral("total")) {
            const int decimals = name.endsWith(QStringLiteral("qnt")) ? g_nDecQty
                : name == QStringLiteral("price")                    ? g_nDecPrice
                                                                      : g_nDecAmount;
            numbers.append({f + 1, decimals});
        }
    }
    return PlainFill(rs, numbers);
}

void BM_SaleReportSplit(benchmark::State& state)
{
    const int grouping = int(state.range(0));
    cashbook::SaleReportConditions c = periodOf(true, grouping);
    c.returns = int(state.range(1));
    double server = 0, own = 0, plain = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        RecordsetPtr rs;
        GetRecordset(rs, cashbook::SaleReportSQL(c));
        server += double(t.nsecsElapsed());

        double ns = 0;
        {
            spread::Spread sp;
            cashbook::InitSaleReportSheet(sp);
            t.restart();
            sp.setReDraw(false);
            cashbook::FillSaleReportFrom(sp, rs, c, 1);
            sp.setReDraw(true);
            ns = double(t.nsecsElapsed());
        }
        own += ns;
        state.SetIterationTime(ns / 1e9);

        plain += plainFill(rs);
    }
    const double n = double(state.iterations());
    state.counters["server_ms"] = server / n / 1e6;
    state.counters["own_ms"] = own / n / 1e6;
    state.counters["plain_ms"] = plain / n / 1e6;
    state.counters["ratio"] = own / plain;
}

// The graph query of the year's sales by day (0) or week (1): the statement
// and the buckets; then the whole query window, the graph window filled and
// drawn (counter window_ms).
void BM_InvoiceGraph(benchmark::State& state)
{
    cashbook::InvoiceGraphConditions c;
    c.from = QStringLiteral("2023-01-01");
    c.to = QStringLiteral("2023-12-31");
    c.part = 1;
    c.basis = int(state.range(0));
    int statements = 0;
    QList<cashbook::GraphBucket> buckets;
    for (auto _ : state) {
        StatementRecorder rec;
        cashbook::LoadInvoiceGraph(c, buckets);
        statements = rec.count();
    }
    cashbook::FrmRPT_graphA w;
    w.optType[c.basis]->setChecked(true);
    w.opInOut[1]->setChecked(true);
    w.htDate->SetText1(c.from);
    w.htDate->SetText2(c.to);
    QElapsedTimer t;
    t.start();
    w.Query();
    state.counters["window_ms"] = double(t.nsecsElapsed()) / 1e6;
    state.counters["statements"] = statements;
    state.counters["buckets"] = double(buckets.size());
    state.counters["boxes"] = g_presenter.boxes;
}

BENCHMARK(BM_InvoiceGraph)->Arg(0)->Arg(1)->ArgName("week")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SaleReport)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"grouping", "year"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_SaleReportSplit)
    ->ArgsProduct({{0, 1, 2, 3}, {0}})
    ->Args({0, 2})
    ->ArgNames({"grouping", "returns"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    msg::setPresenter(&g_presenter);
    cashbook::RegisterCashbookWindows();
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL db;
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_sLoginID = QStringLiteral("ADMIN");
        g_nDecQty = 0;
        g_nDecPrice = 0;
        g_nDecAmount = 0;
        if (BenchServer::freshSchema(QStringLiteral("bench"))
            && db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0, true)
            && fillData(db) && DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench")))
            rc = BenchServer::run(argc, argv);
        DBClose();
    }
    return rc;
}
