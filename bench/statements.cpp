// Typing a statement of 1,000 lines into the statement window, as a user does
// (item picked, then quantity), with "미수계산" ticked, against the plain
// statements that typing comes down to: every statement the window sent,
// sent again through Connector/C, with a row appended to a minimal
// QAbstractTableModel for each line. Every statement the window sends is
// checked: each saved cell edit must send exactly one INSERT or UPDATE of its
// line plus the one balance update (the first line also the code's MAX and
// the header), and nothing else. Reported besides: the time to save a line
// near the 10th and near the 1,000th (median of twenty lines each), their
// ratio (the 1,000th must stay within twice the 10th), and the same times in
// the window's own CPU time. Starts a throwaway server of its own.
//   build/bench/bench_statements [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "PlainModel.h"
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
#include <QTableView>
#include <algorithm>
#include <ctime>
#include <memory>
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

struct Typing {
    std::vector<double> near10, near1000, cpu10, cpu1000;
    QStringList sent;
    QString failure;
};

// Types the 1,000 lines; false (with the failure) when a line sent other
// statements than it must.
bool typeLines(Typing& t)
{
    SQLExecute(QStringLiteral("DELETE FROM sale_m"));
    statements::FrmSlip_sale w;
    w.chkAutoUncollect->setChecked(true);
    w.fbCust->setText(QStringLiteral("bench"));
    w.fbCust->setCode(QStringLiteral("000001"));
    spread::Spread& sp = w.detail();
    std::vector<double> ms(kLines + 1, 0), cpu(kLines + 1, 0);
    StatementRecorder all;
    StatementRecorder log;
    const QStringList& sent = log.statements();
    for (int row = 1; row <= kLines; ++row) {
        QElapsedTimer timer;
        timer.start();
        const double c0 = cpuMs();
        log.clear();
        edit(sp, 2, row, QStringLiteral("사과"));
        QApplication::processEvents();
        const int expected = row == 1 ? 4 : 2;   // (MAX, header,) line, balance
        bool ok = sent.size() == expected;
        for (const QString& s : sent) ok = ok && (row == 1 || !s.startsWith(QLatin1String("SELECT")));
        log.clear();
        edit(sp, 4, row, QStringLiteral("2"));
        QApplication::processEvents();
        ok = ok && sent.size() == 2 && sent.value(0).startsWith(QLatin1String("UPDATE sale_d"))
            && sent.value(1).startsWith(QLatin1String("UPDATE sale_m SET curbaln"));
        if (!ok) {
            t.failure = QStringLiteral("unexpected statements at line ") + QString::number(row) + QStringLiteral(": ")
                + sent.join(QStringLiteral(" | "));
            return false;
        }
        ms[std::size_t(row)] = double(timer.nsecsElapsed()) / 1e6;
        cpu[std::size_t(row)] = cpuMs() - c0;
    }
    // Twenty lines around each, so that one slow disk flush does not decide.
    t.near10.push_back(median(std::vector<double>(ms.begin() + 1, ms.begin() + 21)));
    t.near1000.push_back(median(std::vector<double>(ms.end() - 20, ms.end())));
    t.cpu10.push_back(median(std::vector<double>(cpu.begin() + 1, cpu.begin() + 21)));
    t.cpu1000.push_back(median(std::vector<double>(cpu.end() - 20, cpu.end())));
    t.sent = all.statements();
    return true;
}

int runTyping()
{
    winreg::ScopedFactory pick(QString::fromUtf8(pick::kProdPickWindow), [](QWidget* p) { return new OneProduct(p); });
    bench::PlainConnection plain(QStringLiteral("bench_sale"));
    if (!plain.ok()) return 1;
    Typing t;
    if (!typeLines(t)) {
        std::fprintf(stderr, "%s\n", t.failure.toUtf8().constData());
        return 1;
    }
    const QStringList statements = t.sent;
    const bench::Side ours{QStringLiteral("ours (the window)"), [&] {
                               if (!typeLines(t)) {
                                   std::fprintf(stderr, "%s\n", t.failure.toUtf8().constData());
                                   BENCH_FAIL();
                               }
                           }};
    std::unique_ptr<bench::PlainTableModel> model;
    std::unique_ptr<QTableView> table;
    const bench::Side base{QStringLiteral("baseline (the statements through Connector/C)"),
                           [&] {
                               if (bench::ReplayStatements(plain, statements) < 0) BENCH_FAIL();
                               model->beginFill();
                               for (int r = 0; r < kLines; ++r) {
                                   model->append(QStringLiteral("사과"));
                                   model->append(QStringLiteral("2"));
                                   model->append(QStringLiteral("2000"));
                                   model->endRow();
                               }
                               model->endFill();
                           },
                           [&] {
                               plain.execute(QByteArray("DELETE FROM sale_m"));
                               model = std::make_unique<bench::PlainTableModel>(3);
                               table = std::make_unique<QTableView>();
                               table->setModel(model.get());
                           },
                           [&] {
                               table.reset();
                               model.reset();
                           }};
    bench::compare(QStringLiteral("1,000 statement lines typed"), ours, base);
    const double a = median(t.near10), b = median(t.near1000);
    std::printf("  ours: line 10 %.2f ms, line 1,000 %.2f ms, ratio %.2f (at most 2 -> %s); CPU line 10 %.2f ms, line 1,000 %.2f ms; "
                "%d statements in all\n\n",
                a, b, a > 0 ? b / a : 0, a > 0 && b / a <= 2 ? "met" : "NOT MET", median(t.cpu10), median(t.cpu1000),
                int(statements.size()));
    bench::summary();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(argc, argv);
    BenchServer server;
    if (!server.ok() || !applySchema(QStringLiteral("bench_sale"))) return 1;
    g_sUserCode = QStringLiteral("00");
    g_sAppName = QStringLiteral("bench_statements");
    int rc = 1;
    if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench_sale"))) rc = runTyping();
    DBClose();
    return rc;
}
