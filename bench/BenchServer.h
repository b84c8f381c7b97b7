#pragma once
// The throwaway MariaDB server a database benchmark runs against: started by
// the constructor (through the test server's script), stopped by the
// destructor. Benchmarks that use it are run one at a time.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdlib>

class BenchServer {
public:
    BenchServer() { m_ok = std::system(command("start").constData()) == 0; }
    ~BenchServer() { std::system(command("stop").constData()); }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool ok() const { return m_ok; }
    // Runs the benchmarks the command line selects; 0.
    static int run(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    static QString socketPath()
    {
        QFile f(state() + QStringLiteral("/socket"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    static QString state() { return QStringLiteral(APP_TEST_BINARY_DIR "/bench-mariadb"); }
    static QByteArray command(const char* verb)
    {
        return "bash '" + QByteArray(APP_DATA_SOURCE_DIR "/../scripts/test-mariadb.sh") + "' " + verb + " '" + state().toUtf8() + "'";
    }
    bool m_ok = false;
};
