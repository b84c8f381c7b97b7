#pragma once
// Side-by-side measuring for the benchmarks: our code against a baseline
// written without our layers, both in this process, taken in turns (the side
// measured first alternates from one repetition to the next), at least seven
// repetitions; medians and the spread (lowest .. highest) of the wall time,
// the process's CPU time and the peak memory each side added, and the ratios
// of the medians (ours / baseline).
//
// The command line of every benchmark program: words select the cases whose
// title contains one of them (all when none); --reps=N sets the repetitions
// (at least 7, 9 by default); --only=ours or --only=base runs one side alone
// (for a profiler).
//
// Runs are warm, as a user's second opening is: nothing is trimmed or reset
// before a run, so neither side faults its memory in afresh. Memory: the
// most heap bytes the process held at once during the run less what it held
// when the run began (BenchHeap.h counts every allocation of the process).
// A first opening is measured in a fresh process of its own (BenchFresh.h).
#include "BenchHeap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Options {
    int reps = 9;
    QStringList filter;
    QString only;
};

inline Options& options()
{
    static Options o;
    return o;
}

// Reads the benchmark program's command line (see above).
inline void init(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--reps="))) options().reps = a.mid(7).toInt();
        else if (a.startsWith(QLatin1String("--only="))) options().only = a.mid(7);
        else if (!a.startsWith(QLatin1String("-"))) options().filter << a;
    }
    // Fewer repetitions only for one side alone, under a profiler.
    if (options().only.isEmpty()) options().reps = std::max(7, options().reps);
    options().reps = std::max(1, options().reps);
}

inline bool selected(const QString& title)
{
    if (options().filter.isEmpty()) return true;
    for (const QString& f : options().filter)
        if (title.contains(f, Qt::CaseInsensitive)) return true;
    return false;
}

// A check of a benchmark failed: says where and ends the program (exit, so
// that the benchmark's server is stopped, see BenchServer.h).
[[noreturn]] inline void failAt(const char* file, int line)
{
    std::fprintf(stderr, "benchmark check failed at %s:%d\n", file, line);
    std::fflush(stdout);
    std::exit(2);
}
#define BENCH_FAIL() ::bench::failAt(__FILE__, __LINE__)

inline double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The process's CPU time in user mode alone (the rest of cpuMs is the
// kernel's: page faults above all).
inline double userMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec) / 1e3;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
inline long statusKb(const char* field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

// One side of a comparison: `prepare` and `finish` run around each timed run,
// outside the clock; `run` is what is timed.
struct Side {
    QString name;
    std::function<void()> run;
    std::function<void()> prepare = {};
    std::function<void()> finish = {};
};

struct Spread3 {
    double median = 0, low = 0, high = 0;
};

inline Spread3 spreadOf(std::vector<double> v)
{
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {med, v.front(), v.back()};
}

struct Figures {
    QString name;
    std::vector<double> wall, cpu, peakMb, user;
    Spread3 wallMs() const { return spreadOf(wall); }
    Spread3 cpuMs() const { return spreadOf(cpu); }
    Spread3 peak() const { return spreadOf(peakMb); }
};

// Runs one timed repetition of a side and records it.
inline void runOnce(const Side& s, Figures& f)
{
    if (s.prepare) s.prepare();
    const long long held0 = heap::held();
    heap::resetPeak();
    const double w0 = wallMs(), c0 = cpuMs(), u0 = userMs();
    s.run();
    const double w1 = wallMs(), c1 = cpuMs(), u1 = userMs();
    const long long peak = heap::peak();
    if (s.finish) s.finish();
    f.wall.push_back(w1 - w0);
    f.cpu.push_back(c1 - c0);
    f.user.push_back(u1 - u0);
    f.peakMb.push_back(double(std::max(0LL, peak - held0)) / (1024.0 * 1024.0));
}

// A goal on the ratio ours / baseline of the medians; 0 = none for that figure.
struct Goal {
    double wall = 0, cpu = 0, peak = 0;
};

struct Outcome {
    QString title;
    Figures ours, plain;
    Goal goal;
    double ratio(const Spread3& a, const Spread3& b) const { return b.median > 0 ? a.median / b.median : 0; }
    double wallRatio() const { return ratio(ours.wallMs(), plain.wallMs()); }
    double cpuRatio() const { return ratio(ours.cpuMs(), plain.cpuMs()); }
    // Peaks under 1 MB on either side make no ratio worth printing: 0.
    double peakRatio() const { return ours.peak().median < 1 || plain.peak().median < 1 ? 0 : ratio(ours.peak(), plain.peak()); }
    bool met() const
    {
        return (goal.wall <= 0 || wallRatio() <= goal.wall) && (goal.cpu <= 0 || cpuRatio() <= goal.cpu)
            && (goal.peak <= 0 || peakRatio() <= goal.peak);
    }
};

inline std::vector<Outcome>& outcomes()
{
    static std::vector<Outcome> o;
    return o;
}

inline void printFigures(const Figures& f, bool memory)
{
    const Spread3 w = f.wallMs(), c = f.cpuMs(), m = f.peak();
    std::printf("  %-28s wall %9.2f ms [%9.2f .. %9.2f]   cpu %9.2f ms [%9.2f .. %9.2f]", f.name.toUtf8().constData(), w.median,
                w.low, w.high, c.median, c.low, c.high);
    if (memory) std::printf("   heap peak +%7.1f MB [%7.1f .. %7.1f]", m.median, m.low, m.high);
    if (!f.user.empty()) std::printf("   (user cpu %.2f ms)", spreadOf(f.user).median);
    std::printf("\n");
}

// Measures ours against the baseline, in turns; prints and keeps the outcome.
// `memory` prints the peak figures (they are measured always).
inline const Outcome& compare(const QString& title, const Side& ours, const Side& plain, Goal goal = {}, bool memory = false)
{
    Outcome o;
    o.title = title;
    o.goal = goal;
    o.ours.name = ours.name.isEmpty() ? QStringLiteral("ours") : ours.name;
    o.plain.name = plain.name.isEmpty() ? QStringLiteral("baseline") : plain.name;
    if (!options().only.isEmpty()) {
        const Side& s = options().only == QLatin1String("ours") ? ours : plain;
        Figures f;
        for (int i = 0; i < options().reps; ++i) runOnce(s, f);
        std::printf("== %s: %s alone\n", title.toUtf8().constData(), s.name.toUtf8().constData());
        printFigures(f, true);
        outcomes().push_back(std::move(o));
        return outcomes().back();
    }
    // One untimed run of each first: caches, fonts and the server's buffers warm.
    Figures warm;
    runOnce(ours, warm);
    runOnce(plain, warm);
    const int reps = options().reps;
    for (int i = 0; i < reps; ++i) {
        if (i % 2 == 0) {
            runOnce(ours, o.ours);
            runOnce(plain, o.plain);
        } else {
            runOnce(plain, o.plain);
            runOnce(ours, o.ours);
        }
    }
    std::printf("== %s (%d repetitions, taken in turns)\n", title.toUtf8().constData(), reps);
    printFigures(o.ours, memory || goal.peak > 0);
    printFigures(o.plain, memory || goal.peak > 0);
    std::printf("  ratio ours / baseline (medians): wall %.2f  cpu %.2f", o.wallRatio(), o.cpuRatio());
    if (memory || goal.peak > 0) std::printf("  peak %.2f", o.peakRatio());
    if (goal.wall > 0 || goal.cpu > 0 || goal.peak > 0) {
        std::printf("   goal:");
        if (goal.wall > 0) std::printf(" wall <= %.2f", goal.wall);
        if (goal.cpu > 0) std::printf(" cpu <= %.2f", goal.cpu);
        if (goal.peak > 0) std::printf(" peak <= %.2f", goal.peak);
        std::printf(" -> %s", o.met() ? "met" : "NOT MET");
    }
    std::printf("\n\n");
    std::fflush(stdout);
    outcomes().push_back(std::move(o));
    return outcomes().back();
}

// One side alone (a figure with an absolute goal, or one that a ratio of two
// sizes is made from).
inline Figures measure(const QString& title, const Side& side, bool memory = false)
{
    Figures f;
    f.name = side.name.isEmpty() ? title : side.name;
    Figures warm;
    runOnce(side, warm);
    for (int i = 0; i < options().reps; ++i) runOnce(side, f);
    std::printf("== %s (%d repetitions)\n", title.toUtf8().constData(), options().reps);
    printFigures(f, memory);
    std::printf("\n");
    std::fflush(stdout);
    return f;
}

// Two sizes of one side measured in turns (the side measured first
// alternates), for a ratio that tells whether the time grows linearly.
inline std::pair<Figures, Figures> measurePair(const QString& title, const Side& small, const Side& large)
{
    Outcome o;
    o.ours.name = large.name;
    o.plain.name = small.name;
    Figures warm;
    runOnce(small, warm);
    runOnce(large, warm);
    for (int i = 0; i < options().reps; ++i) {
        if (i % 2 == 0) {
            runOnce(large, o.ours);
            runOnce(small, o.plain);
        } else {
            runOnce(small, o.plain);
            runOnce(large, o.ours);
        }
    }
    std::printf("== %s (%d repetitions, taken in turns)\n", title.toUtf8().constData(), options().reps);
    printFigures(o.plain, false);
    printFigures(o.ours, false);
    std::printf("  ratio large / small (medians): wall %.2f  cpu %.2f\n\n", o.wallRatio(), o.cpuRatio());
    std::fflush(stdout);
    return {o.plain, o.ours};
}

// The outcomes of this program as a table.
inline void summary()
{
    if (outcomes().empty()) return;
    std::printf("%-58s %10s %10s %7s %10s %10s %7s %7s  %s\n", "case", "ours ms", "base ms", "wall", "ours cpu", "base cpu", "cpu",
                "peak", "goal");
    for (const Outcome& o : outcomes()) {
        const QString goal = o.goal.wall > 0 || o.goal.cpu > 0 || o.goal.peak > 0 ? (o.met() ? QStringLiteral("met") : QStringLiteral("NOT MET"))
                                                                                    : QStringLiteral("-");
        std::printf("%-58s %10.2f %10.2f %7.2f %10.2f %10.2f %7.2f %7.2f  %s\n", o.title.left(58).toUtf8().constData(),
                    o.ours.wallMs().median, o.plain.wallMs().median, o.wallRatio(), o.ours.cpuMs().median, o.plain.cpuMs().median,
                    o.cpuRatio(), o.peakRatio(), goal.toUtf8().constData());
    }
    std::fflush(stdout);
}

} // namespace bench
