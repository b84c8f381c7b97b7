// The cash book at the sizes of a busy office: 100,000 lines in 2023 and
// 100,000 in 2024 (10,000 a month, January to October), 40 accounts, cash,
// bank-book and card lines.
//   - the carried balance before 2024: one statement, read from an index
//     (counter index_only = 1 when EXPLAIN says so); goal under 0.1 s;
//   - the income-and-expense report over 10,000 lines (January) and 100,000
//     lines (January to October): statements sent (counter statements: the
//     list and at most two name statements), lines per second (equal at both
//     sizes when the time grows linearly);
//   - the report's own work after its list statement (names, cells, total,
//     sub-totals) against a plain grid fill of the same record set, the list
//     windows' fill with its total row (counter ratio; goal at most 1.5).
//   - the cash-book window's query over 10,000 and 100,000 lines: statements
//     sent (the carried balance, the list and at most two name statements),
//     lines per second; goal under 2 s for 100,000;
//   - a payment typed on the newest line (first:0) of 100,000: one UPDATE and
//     one balance cell rewritten (counters updates, balance_cells); its time
//     less the statement's round trip (counter round_trip_ms) is the window's
//     own (goal under 50 ms);
//   - a payment typed on the first line (first:1): every balance below
//     rewritten, for 10,000 and 100,000 lines (goal under 0.5 s, linear).
// Median of 5 runs. Starts a throwaway server of its own.
//   build/bench/bench_cashbook
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "PlainFill.h"
#include "cashbook/CashBookSheet.h"
#include "cashbook/CashReport.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRTerm.h"
#include "cashbook/modCashBook_Link.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kLinesPerYear = 100000;
constexpr int kAccounts = 40;

QuietPresenter g_presenter;

bool run(const QString& sql)
{
    long rows = 0;
    return SQLExecuteChecked(sql, &rows);
}

bool applySchema()
{
    QFile f(QStringLiteral(APP_SOURCE_DB_DIR "/010_schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QString& stmt : QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"))) {
        QStringList code;
        for (const QString& l : stmt.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QStringLiteral("--"))) code << l;
        const QString sql = code.join(QLatin1Char('\n')).trimmed();
        if (!sql.isEmpty() && !run(sql)) return false;
    }
    return true;
}

QString lineValues(int i, const QString& date)
{
    const int type = i % 3 + 1;
    const int sub = type == 1 ? 1 : type == 2 ? i % 10 + 1 : i % 5 + 1;
    const bool income = i % 4 == 0;
    const QString amount = QStringLiteral("%1.%2").arg(i % 9973 * 10 + 100).arg(i % 1000, 3, 10, QLatin1Char('0'));
    return QStringLiteral("(1, '%1', %2, %3, '계정%4', '내역 %5', %6, %7)")
        .arg(date)
        .arg(type)
        .arg(sub)
        .arg(i % kAccounts, 2, 10, QLatin1Char('0'))
        .arg(i)
        .arg(income ? amount : QStringLiteral("0"), income ? QStringLiteral("0") : amount);
}

bool fillData()
{
    if (!applySchema()) return false;
    for (int i = 1; i <= kAccounts; ++i)
        run(QStringLiteral("INSERT INTO accounts (name, section) VALUES ('계정%1', %2)").arg(i - 1, 2, 10, QLatin1Char('0')).arg(i % 2));
    for (int i = 1; i <= 10; ++i)
        run(QStringLiteral("INSERT INTO bankbook (code, ocode, bkname, name) VALUES (%1, 1, '은행%1', '통장%1')").arg(i));
    for (int i = 1; i <= 5; ++i) run(QStringLiteral("INSERT INTO crcard (code, name) VALUES (%1, '카드%1')").arg(i));
    run(QStringLiteral("INSERT INTO office (code, compname) VALUES (1, '본사')"));
    DbTransaction tx;
    if (!tx.started()) return false;
    QStringList batch;
    auto flush = [&] {
        if (batch.isEmpty()) return true;
        const bool ok = run(QStringLiteral("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, detail, income, outlay) VALUES ")
                            + batch.join(QLatin1Char(',')));
        batch.clear();
        return ok;
    };
    for (int i = 0; i < 2 * kLinesPerYear; ++i) {
        QDate d;
        if (i < kLinesPerYear) d = QDate(2023, 1, 1).addDays(i * 365 / kLinesPerYear);
        else {
            const int k = i - kLinesPerYear;   // 10,000 a month, January to October
            d = QDate(2024, k / 10000 + 1, k % 10000 * 28 / 10000 + 1);
        }
        batch << lineValues(i, d.toString(QStringLiteral("yyyy-MM-dd")));
        if (batch.size() == 500 && !flush()) return false;
    }
    return flush() && tx.commit();
}

cashbook::ReportConditions periodOf(int lines)
{
    cashbook::ReportConditions c;
    c.from = QStringLiteral("2024-01-01");
    c.to = lines <= 10000 ? QStringLiteral("2024-01-31") : QStringLiteral("2024-10-31");
    c.office = 1;
    return c;
}

void setUpReportGrid(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, false, true, true);
    sp.setMaxCols(cashbook::RptColCount);
    SetSpreadNumCol(sp, cashbook::RptIncome, 3, true, -1, true);
    SetSpreadNumCol(sp, cashbook::RptOutlay, 3, true, -1, true);
}

void BM_CarriedBalance(benchmark::State& state)
{
    const QString explain = QStringLiteral("EXPLAIN SELECT SUM(income - outlay) FROM cashbook WHERE sdate < '2024-01-01' AND ocode = 1");
    RecordsetPtr rs;
    GetRecordset(rs, explain);
    const bool indexOnly = rs && !rs->isEOF() && (*rs)[QStringLiteral("Extra")].contains(QStringLiteral("Using index"));
    int statements = 0;
    for (auto _ : state) {
        StatementRecorder rec;
        const Decimal b = cashbook::GetCashBookPrevBaln(QStringLiteral("2024-01-01"), 0, 0, QString(), 1);
        benchmark::DoNotOptimize(b);
        statements = rec.count();
    }
    state.counters["statements"] = statements;
    state.counters["index_only"] = indexOnly ? 1 : 0;
}

void BM_Report(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const cashbook::ReportConditions c = periodOf(lines);
    int statements = 0;
    long listed = 0;
    for (auto _ : state) {
        spread::Spread sp;
        setUpReportGrid(sp);
        cashbook::SettlementNames names;
        StatementRecorder rec;
        sp.setReDraw(false);
        listed = cashbook::FillReport(sp, c, names);
        sp.setReDraw(true);
        statements = rec.count();
    }
    state.counters["statements"] = statements;
    state.SetItemsProcessed(state.iterations() * listed);
}

// The report's own work after the list statement, timed by hand, against a
// plain fill of the same record set as the list windows fill theirs: every
// field into a cell of its own, then the total row summing the amounts.
void BM_ReportOwnWork(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const cashbook::ReportConditions c = periodOf(lines);
    RecordsetPtr rs;
    GetRecordset(rs, cashbook::ReportSQL(c));
    double own = 0, plain = 0;
    for (auto _ : state) {
        // The amounts, the last two fields, into number cells.
        const int fields = rs->FieldCount();
        plain += PlainFill(rs, {{fields - 1, 3}, {fields, 3}});
        spread::Spread sp;
        setUpReportGrid(sp);
        cashbook::SettlementNames names;
        QElapsedTimer t;
        t.start();
        sp.setReDraw(false);
        cashbook::FillReportFrom(sp, rs, c, names);
        sp.setReDraw(true);
        const double ns = double(t.nsecsElapsed());
        own += ns;
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["plain_ms"] = plain / state.iterations() / 1e6;
    state.counters["ratio"] = own / plain;
}

// The cash-book window (not shown) on the period of `lines` lines.
std::unique_ptr<cashbook::FrmSlip_inout> openCashBook(int lines)
{
    auto w = std::make_unique<cashbook::FrmSlip_inout>();
    const cashbook::ReportConditions c = periodOf(lines);
    w->hmDate->SetText1(c.from);
    w->hmDate->SetText2(c.to);
    return w;
}

void BM_CashBookLoad(benchmark::State& state)
{
    const int lines = int(state.range(0));
    auto w = openCashBook(lines);
    int statements = 0;
    for (auto _ : state) {
        StatementRecorder rec;
        w->RefreshList();
        statements = rec.count();
    }
    state.counters["statements"] = statements;
    state.counters["boxes"] = g_presenter.boxes;
    state.SetItemsProcessed(state.iterations() * (w->list().maxRows() - 2));
}

// A payment typed into a line as the grid's edit delivers it.
void typePayment(cashbook::FrmSlip_inout& w, int row, const QString& amount)
{
    spread::Spread& sp = w.list();
    sp.beginUserEdit(cashbook::SlipOutlay, row);
    sp.endUserEdit(cashbook::SlipOutlay, row, amount, true);
}

void BM_PaymentEdit(benchmark::State& state)
{
    const bool newest = state.range(0) == 0;
    const int lines = int(state.range(1));
    auto w = openCashBook(lines);
    w->RefreshList();
    spread::Spread& sp = w->list();
    const int row = newest ? sp.maxRows() - 1 : 2;
    const QString code = sp.text(cashbook::SlipKey, row);
    int rewritten = 0;
    QObject::connect(&sp, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex&) {
        if (a.column() + 1 == cashbook::SlipBalance) ++rewritten;
    });
    int updates = 0, n = 0;
    double roundTrip = 0;
    for (auto _ : state) {
        ++n;
        rewritten = 0;
        StatementRecorder rec;
        typePayment(*w, row, QString::number(1000 + n));
        updates = rec.count(QStringLiteral("UPDATE"));
        state.PauseTiming();
        // The statement's round trip alone, for the window's own share.
        QElapsedTimer t;
        t.start();
        SQLExecute(QStringLiteral("UPDATE cashbook SET outlay = %1 WHERE code = %2").arg(2000 + n).arg(code));
        roundTrip += double(t.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["updates"] = updates;
    state.counters["balance_cells"] = newest ? rewritten : double(sp.maxRows() - row - 1);
    state.counters["round_trip_ms"] = roundTrip / n / 1e6;
    state.counters["boxes"] = g_presenter.boxes;
}

BENCHMARK(BM_CarriedBalance)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_Report)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_CashBookLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PaymentEdit)->Args({0, 100000})->Args({1, 10000})->Args({1, 100000})->ArgNames({"first", "lines"})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ReportOwnWork)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    msg::setPresenter(&g_presenter);
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL admin;
        if (admin.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QString(), 3306, QString(), 0, true)) {
            admin.query(QStringLiteral("DROP DATABASE IF EXISTS bench"));
            admin.query(QStringLiteral("CREATE DATABASE bench CHARACTER SET latin1 COLLATE latin1_bin"));
        }
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 3;
        if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench")) && fillData())
            rc = BenchServer::run(argc, argv);
        DBClose();
    }
    return rc;
}
