// The tax-invoice window's list against another build of the program: "조회
// F5" on the open window (FrmSlip_tax) over a year of 100,000 invoices, the
// list queried and filled with its e-issue marks and "[합 계]" row, a new
// invoice started, painted. Both sides are the real window, built from the
// same source of this program: ours (this build) and another build of it,
// made by bench/taxlist-against.sh from another commit of the program.
//
// Each side runs in a process of its own, the two started at once against
// one server and one data set prepared once: each logs in, opens the main
// window and the tax-invoice window through its menu, sets the year as the
// period and queries once untimed, then waits for its turns. The parent
// hands out the turns: one F5 of each side per repetition, the side first
// alternating, 9 repetitions by default (--reps=N, at least 7). Runs are warm,
// as a user's second F5 is. A side measures its own run: wall, the process's
// CPU (and its user part) and the heap peak the run added (BenchHeap.h); a
// run ends when the list holds every invoice and has been painted
// (BenchPaint.h). The parent prints medians, spreads and the ratios of the
// medians, and the server's own time for the list statement each side sent.
//
//   build/bench/bench_taxlist --against=OTHER_BINARY [--label=NAME] [--reps=N]
//
// Without --against, ours alone is measured (for a profiler). --socket=PATH
// uses a server already running (the script's) instead of starting one.
#include "BenchCompare.h"
#include "BenchPaint.h"
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "BenchSession.h"
#include "PlainFetch.h"

#include "controls/ZRTerm.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "grid/Spread.h"
#include "platform/Paths.h"
#include "shell/frmMain.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr int kCustomers = 300;
constexpr int kLinesPerInvoice = 2;
const QString kDb = QStringLiteral("bench_tax");

QuietPresenter g_presenter;

QString customerCode(int c) { return QStringLiteral("%1").arg(c + 1, 6, 10, QLatin1Char('0')); }

// A year of sales invoices of office 1: 300 customers of mixed Korean and
// ASCII names, two lines an invoice; every tenth invoice taxless, every
// seventh with a mail e-issue (its acceptance of three kinds), every
// eleventh with a relay e-issue.
bool makeData()
{
    if (!BenchServer::freshSchema(kDb)) return false;
    cMySQL db;
    if (!db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), kDb, 3306, QString(), 0, true)) return false;
    if (!BenchServer::insertRows(db, QStringLiteral("customer (code, ocode, part, compname, compalias)"), kCustomers, [](int c) {
            return QStringLiteral("'%1', 1, 2, '%2', '%3'").arg(customerCode(c), BenchServer::word(c, 3), BenchServer::word(c, 0));
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, etax, admission)"),
                                 kRows, [](int i) {
                                     const int etax = i % 7 == 0 ? i + 1 : (i % 11 == 0 ? -1 : 0);
                                     return QStringLiteral("'%1', %2, %3, %4, 1, 1, 1, %5, '%6', '%7', %8, %9")
                                         .arg(bench::yearCode(i, kRows))
                                         .arg(i % 10000 + 1)
                                         .arg(i / 1000 + 1)
                                         .arg(i % 1000 + 1)
                                         .arg(i % 10 == 0 ? 0 : 1)
                                         .arg(customerCode(i * 7 % kCustomers))
                                         .arg(bench::yearDate(i, kRows))
                                         .arg(etax)
                                         .arg(etax != 0 ? i % 3 + 1 : 1);
                                 }))
        return false;
    return BenchServer::insertRows(db, QStringLiteral("taxlist_d (code, seq, pname, unit, qnt, price, amount, tax)"), kRows * kLinesPerInvoice,
                                   [](int r) { return bench::yearLine(r, kLinesPerInvoice, kRows); });
}

// ---- a side: the program's window in a process of its own ----------------------------

// "조회 F5" clicked, to the list holding every invoice and its total row,
// painted. A modal window, or a list that does not fill within a minute,
// fails the benchmark.
void query(taxinvoice::FrmSlip_tax& w)
{
    w.btnQuery->click();
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    while (w.list().maxRows() != kRows + 1) {
        if (QApplication::activeModalWidget() || !guard.isActive()) {
            std::fprintf(stderr, "the list did not fill\n");
            BENCH_FAIL();
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    bench::paintNow();
}

// The side's process: answers "READY", then one timed F5 for every "run"
// line on its input ("RUN wall cpu user heap-peak-MB"), until "quit" or the
// end of its input.
int sideMain()
{
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    if (!bench::logIn(kDb)) return 1;
    auto main = std::make_unique<shell::frmMain>();
    main->resize(1400, 960);
    main->show();
    QApplication::processEvents();
    main->RunMenuItem(QStringLiteral("mnuTax"));
    auto* w = qobject_cast<taxinvoice::FrmSlip_tax*>(main->loadedWindow(QStringLiteral("FrmSlip_tax")));
    if (!w) BENCH_FAIL();
    QApplication::processEvents();
    w->htDate->SetText1(QStringLiteral("2023-01-01"));
    w->htDate->SetText2(QStringLiteral("2023-12-31"));
    QString listSql;
    {
        StatementRecorder rec;
        query(*w);
        for (const QString& s : rec.statements())
            if (s.contains(QLatin1String("FROM taxlist_m AS m, taxlist_d AS d"))) listSql = s;
    }
    if (listSql.isEmpty()) BENCH_FAIL();
    std::printf("LIST %s\nREADY\n", QUrl::toPercentEncoding(listSql).constData());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line) && line == "run";) {
        const long long held0 = bench::heap::held();
        bench::heap::resetPeak();
        const double w0 = bench::wallMs(), c0 = bench::cpuMs(), u0 = bench::userMs();
        query(*w);
        const double w1 = bench::wallMs(), c1 = bench::cpuMs(), u1 = bench::userMs();
        const double peakMb = double(std::max(0LL, bench::heap::peak() - held0)) / (1024.0 * 1024.0);
        std::printf("RUN %.3f %.3f %.3f %.3f\n", w1 - w0, c1 - c0, u1 - u0, peakMb);
        std::fflush(stdout);
    }
    main.reset();
    DBClose();
    return 0;
}

// ---- the parent: the sides' turns ---------------------------------------------------------

class SideProcess {
public:
    SideProcess(QString name, const QString& program, const QString& socket) : m_name(std::move(name))
    {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(program, {QStringLiteral("--side"), QStringLiteral("--socket=") + socket});
    }
    ~SideProcess()
    {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.write("quit\n");
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(60000)) m_p.kill();
    }
    const QString& name() const { return m_name; }
    const QString& listSql() const { return m_listSql; }
    // Waits for the side's first, untimed query.
    bool ready()
    {
        for (QByteArray line; readLine(line);) {
            if (line.startsWith("LIST ")) m_listSql = QUrl::fromPercentEncoding(line.mid(5));
            if (line == "READY") return true;
        }
        return false;
    }
    // One timed run, recorded.
    bool run(bench::Figures& f)
    {
        m_p.write("run\n");
        QByteArray line;
        if (!readLine(line) || !line.startsWith("RUN ")) return false;
        const QList<QByteArray> v = line.mid(4).split(' ');
        if (v.size() < 4) return false;
        f.wall.push_back(v[0].toDouble());
        f.cpu.push_back(v[1].toDouble());
        f.user.push_back(v[2].toDouble());
        f.peakMb.push_back(v[3].toDouble());
        return true;
    }

private:
    bool readLine(QByteArray& line)
    {
        while (!m_p.canReadLine())
            if (m_p.state() == QProcess::NotRunning || !m_p.waitForReadyRead(10 * 60 * 1000)) return false;
        line = m_p.readLine().trimmed();
        return true;
    }
    QString m_name;
    QProcess m_p;
    QString m_listSql;
};

QString argValue(int argc, char** argv, const char* key)
{
    const QString k = QString::fromLatin1(key);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(k)) return a.mid(k.size());
    }
    return QString();
}

bool hasArg(int argc, char** argv, const char* key)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == key) return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    const QString socket = argValue(argc, argv, "--socket=");
    if (hasArg(argc, argv, "--side")) {
        bench::watchPaints(app);
        msg::setPresenter(&g_presenter);
        taxinvoice::RegisterTaxInvoiceWindows();
        BenchServer::useSocket(socket);
        return sideMain();
    }

    std::optional<BenchServer> server;
    if (!socket.isEmpty()) BenchServer::useSocket(socket);
    else if (!server.emplace().ok()) return 1;
    if (!makeData()) return 1;
    const QString against = argValue(argc, argv, "--against=");
    QString label = argValue(argc, argv, "--label=");
    if (label.isEmpty()) label = QStringLiteral("the other build");

    bench::PlainConnection conn(kDb);
    if (!conn.ok()) return 1;
    const QString title = QStringLiteral("tax-invoice list, 조회 F5 over 100,000 invoices");
    SideProcess ours(QStringLiteral("ours (this build)"), QCoreApplication::applicationFilePath(), BenchServer::socketPath());
    if (!ours.ready()) BENCH_FAIL();
    bench::Outcome o;
    o.title = title;
    o.ours.name = ours.name();
    if (against.isEmpty()) {
        for (int i = 0; i < bench::options().reps; ++i)
            if (!ours.run(o.ours)) BENCH_FAIL();
        std::printf("== %s: ours alone (%d runs)\n", title.toUtf8().constData(), bench::options().reps);
        bench::printFigures(o.ours, true);
        std::printf("  the server's own time for the list statement: %.1f ms\n", bench::serverMs(conn, {ours.listSql()}));
        return 0;
    }
    SideProcess other(label, against, BenchServer::socketPath());
    if (!other.ready()) BENCH_FAIL();
    o.plain.name = other.name();
    const int reps = bench::options().reps;
    for (int i = 0; i < reps; ++i) {
        const bool oursFirst = i % 2 == 0;
        if (!(oursFirst ? ours : other).run(oursFirst ? o.ours : o.plain)) BENCH_FAIL();
        if (!(oursFirst ? other : ours).run(oursFirst ? o.plain : o.ours)) BENCH_FAIL();
    }
    o.goal = {1.1, 1.1, 0};
    std::printf("== %s (%d repetitions, taken in turns)\n", title.toUtf8().constData(), reps);
    bench::printFigures(o.ours, true);
    bench::printFigures(o.plain, true);
    std::printf("  ratio ours / %s (medians): wall %.2f  cpu %.2f", label.toUtf8().constData(), o.wallRatio(), o.cpuRatio());
    // A peak under 1 MB on either side makes no ratio (see BenchCompare.h).
    if (o.peakRatio() > 0) std::printf("  peak %.2f", o.peakRatio());
    std::printf("   goal: wall <= 1.10 cpu <= 1.10 -> %s\n", o.met() ? "met" : "NOT MET");
    std::printf("  the server's own time for the list statement: ours %.1f ms, %s %.1f ms\n\n", bench::serverMs(conn, {ours.listSql()}),
                label.toUtf8().constData(), bench::serverMs(conn, {other.listSql()}));
    std::fflush(stdout);
    bench::outcomes().push_back(std::move(o));
    bench::summary();
    return 0;
}
