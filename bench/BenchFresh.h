#pragma once
// A first opening, measured in a fresh process: the benchmark program runs
// itself again for each repetition (the side measured first alternating),
// with "--fresh=<case>:<side>" and the socket of its server; the child does
// its untimed start (the application, the connection, the main window),
// measures the one opening and prints its figures; the parent takes the
// medians. Nothing is warm in the child but what its start made warm, as for
// a user who has just logged in.
//
// Memory of a first opening: the heap peak as for a warm run (BenchHeap.h)
// and the process's resident size: its peak during the opening (VmHWM, reset
// to the resident size right before it) less the resident size before it, so
// the pages the opening faults in count.
#include "BenchCompare.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fstream>

namespace bench::fresh {

struct Request {
    QString caseName;   // empty: not a child
    QString side;       // "ours" or "base"
    QString socket;
};

// The child's request from the command line (empty caseName in the parent).
inline Request request(int argc, char** argv)
{
    Request r;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--fresh="))) {
            const QString v = a.mid(8);
            r.caseName = v.section(QLatin1Char(':'), 0, -2);
            r.side = v.section(QLatin1Char(':'), -1);
        } else if (a.startsWith(QLatin1String("--socket="))) {
            r.socket = a.mid(9);
        }
    }
    return r;
}

// In the child: the measuring of the one opening.
class ChildClock {
public:
    void start()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_rss0 = statusKb("VmRSS");
        m_held0 = heap::held();
        heap::resetPeak();
        m_w0 = wallMs();
        m_c0 = cpuMs();
    }
    void stop()
    {
        m_wall = wallMs() - m_w0;
        m_cpu = cpuMs() - m_c0;
        m_heapMb = double(std::max(0LL, heap::peak() - m_held0)) / (1024.0 * 1024.0);
        m_rssMb = double(std::max(0L, statusKb("VmHWM") - m_rss0)) / 1024.0;
    }
    // The line the parent reads.
    void report() const
    {
        std::printf("FRESH %.3f %.3f %.3f %.3f\n", m_wall, m_cpu, m_heapMb, m_rssMb);
        std::fflush(stdout);
    }

private:
    long m_rss0 = 0;
    long long m_held0 = 0;
    double m_w0 = 0, m_c0 = 0, m_wall = 0, m_cpu = 0, m_heapMb = 0, m_rssMb = 0;
};

struct Figures2 {
    Figures fig;                 // wall, cpu, heap peak
    std::vector<double> rssMb;   // resident size added
};

// One child run; false when it failed.
inline bool runChild(const QString& caseName, const QString& side, const QString& socket, Figures2& out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--fresh=") + caseName + QLatin1Char(':') + side, QStringLiteral("--socket=") + socket});
    if (!p.waitForFinished(10 * 60 * 1000) || p.exitCode() != 0) return false;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("FRESH ")) continue;
        const QList<QByteArray> v = line.mid(6).split(' ');
        if (v.size() < 4) return false;
        out.fig.wall.push_back(v[0].toDouble());
        out.fig.cpu.push_back(v[1].toDouble());
        out.fig.peakMb.push_back(v[2].toDouble());
        out.rssMb.push_back(v[3].toDouble());
        return true;
    }
    return false;
}

// The first opening of a case, ours against the baseline, each repetition
// in fresh processes taken in turns. Prints the figures and keeps the
// outcome (its peak: the heap's) among the program's outcomes.
inline const Outcome& compare(const QString& title, const QString& caseName, const QString& socket, Goal goal = {})
{
    Figures2 ours, base;
    ours.fig.name = QStringLiteral("ours, fresh process");
    base.fig.name = QStringLiteral("baseline, fresh process");
    const int reps = options().reps;
    for (int i = 0; i < reps; ++i) {
        const bool oursFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool o = (k == 0) == oursFirst;
            if (!runChild(caseName, o ? QStringLiteral("ours") : QStringLiteral("base"), socket, o ? ours : base)) BENCH_FAIL();
        }
    }
    Outcome out;
    out.title = title;
    out.goal = goal;
    out.ours = ours.fig;
    out.plain = base.fig;
    std::printf("== %s (%d fresh processes a side, taken in turns)\n", title.toUtf8().constData(), reps);
    printFigures(out.ours, true);
    printFigures(out.plain, true);
    const Spread3 ro = spreadOf(ours.rssMb), rb = spreadOf(base.rssMb);
    std::printf("  resident size added: ours +%.1f MB [%.1f .. %.1f], baseline +%.1f MB [%.1f .. %.1f]\n", ro.median, ro.low,
                ro.high, rb.median, rb.low, rb.high);
    std::printf("  ratio ours / baseline (medians): wall %.2f  cpu %.2f  heap peak %.2f  resident %.2f", out.wallRatio(),
                out.cpuRatio(), out.peakRatio(), rb.median > 0 ? ro.median / rb.median : 0.0);
    if (goal.wall > 0 || goal.cpu > 0 || goal.peak > 0) std::printf("   goal -> %s", out.met() ? "met" : "NOT MET");
    std::printf("\n\n");
    std::fflush(stdout);
    outcomes().push_back(std::move(out));
    return outcomes().back();
}

} // namespace bench::fresh
