// Typing a statement of 1,000 lines into the statement window, as a user does
// (item picked, then quantity), with "미수계산" ticked. Every statement the
// window sends is counted: each saved cell edit must send exactly one INSERT
// or UPDATE of its line plus the one balance update (the first line also the
// code's MAX and the header), and nothing else. Reported: the time to save
// a line near the 10th and near the 1,000th (median of twenty lines each),
// their ratio (the 1,000th must stay within twice the 10th), and the same
// times counted in the window's own CPU time, without the server. Median of
// 3 runs. Starts a throwaway server of its own.
//   build/bench/bench_statements
#include "BenchServer.h"
#include "core/AppState.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "controls/ucFindBox.h"
#include "grid/Spread.h"
#include "statements/FrmSlip_sale.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <vector>

namespace {

constexpr int kLines = 1000;

// The product pick answers one product at once, without a window.
class OneProduct : public QDialog, public pick::PickWindow {
public:
    using QDialog::QDialog;
    long FindRecords(const QString&, const std::optional<QString>&) override { return 1; }
    QString Result() const override
    {
        const QChar nul(0);
        return QStringLiteral("000010") + nul + QStringLiteral("사과") + nul + nul + nul + QStringLiteral("1000") + nul
            + QStringLiteral("EA");
    }
};

bool applySchema(const QString& db)
{
    return BenchServer::freshSchema(db, "INSERT INTO customer (code, compname) VALUES ('000001', 'bench')");
}

// The CPU time of this thread in ms: the window's own work, without waiting for the server.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Ends an edit of a cell with a new text, as the grid does when the user
// presses Enter after typing.
void edit(spread::Spread& sp, int col, int row, const QString& text)
{
    sp.setActiveCell(col, row);
    sp.beginUserEdit(col, row);
    sp.endUserEdit(col, row, text, true);
}

void BM_TypeStatementLines(benchmark::State& state)
{
    winreg::ScopedFactory pick(QString::fromUtf8(pick::kProdPickWindow), [](QWidget* p) { return new OneProduct(p); });
    std::vector<double> near10, near1000, cpu10, cpu1000;
    StatementRecorder log;
    const QStringList& sent = log.statements();
    for (auto _ : state) {
        state.PauseTiming();
        SQLExecute(QStringLiteral("DELETE FROM sale_m"));
        statements::FrmSlip_sale w;
        w.chkAutoUncollect->setChecked(true);
        w.fbCust->setText(QStringLiteral("bench"));
        w.fbCust->setCode(QStringLiteral("000001"));
        spread::Spread& sp = w.detail();
        std::vector<double> ms(kLines + 1, 0), cpu(kLines + 1, 0);
        state.ResumeTiming();
        for (int row = 1; row <= kLines; ++row) {
            QElapsedTimer t;
            t.start();
            const double c0 = cpuMs();
            log.clear();
            edit(sp, 2, row, QStringLiteral("사과"));
            QApplication::processEvents();
            const int expected = row == 1 ? 4 : 2;   // (MAX, header,) line, balance
            bool ok = sent.size() == expected;
            for (const QString& s : sent)
                ok = ok && (row == 1 || !s.startsWith(QLatin1String("SELECT")));
            log.clear();
            edit(sp, 4, row, QStringLiteral("2"));
            QApplication::processEvents();
            ok = ok && sent.size() == 2 && sent.value(0).startsWith(QLatin1String("UPDATE sale_d"))
                && sent.value(1).startsWith(QLatin1String("UPDATE sale_m SET curbaln"));
            if (!ok) {
                state.SkipWithError(("unexpected statements at line " + QString::number(row) + ": " + sent.join(QStringLiteral(" | ")))
                                        .toStdString()
                                        .c_str());
                break;
            }
            ms[std::size_t(row)] = double(t.nsecsElapsed()) / 1e6;
            cpu[std::size_t(row)] = cpuMs() - c0;
        }
        state.PauseTiming();
        // Twenty lines around each, so that one slow disk flush does not decide.
        near10.push_back(median(std::vector<double>(ms.begin() + 1, ms.begin() + 21)));
        near1000.push_back(median(std::vector<double>(ms.end() - 20, ms.end())));
        cpu10.push_back(median(std::vector<double>(cpu.begin() + 1, cpu.begin() + 21)));
        cpu1000.push_back(median(std::vector<double>(cpu.end() - 20, cpu.end())));
        state.ResumeTiming();
    }
    const double a = median(near10), b = median(near1000);
    state.counters["line10_ms"] = a;
    state.counters["line1000_ms"] = b;
    state.counters["ratio"] = a > 0 ? b / a : 0;
    state.counters["cpu_line10_ms"] = median(cpu10);
    state.counters["cpu_line1000_ms"] = median(cpu1000);
}

BENCHMARK(BM_TypeStatementLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchServer server;
    if (!server.ok() || !applySchema(QStringLiteral("bench_sale"))) return 1;
    g_sUserCode = QStringLiteral("00");
    g_sAppName = QStringLiteral("bench_statements");
    int rc = 1;
    if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench_sale")))
        rc = BenchServer::run(argc, argv);
    DBClose();
    return rc;
}
