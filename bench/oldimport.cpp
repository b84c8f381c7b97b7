// Importing the previous generation's data, against baselines without our
// layers:
//   - the real Access reader (mdbtools through our AccessReader) reading every
//     table of the largest Access file at hand, Debian's Free Pascal sample
//     (testodbc.mdb, an Access 97 file of one table; skipped when it is not
//     installed), against mdbtools' C interface called directly;
//   - 10,000 products, 10,000 customers, 20,000 statements with 100,000 lines
//     (five to a statement, about 55 statements a day) read through the
//     Access-reader seam from tables held in memory, judged, then deleted and
//     written in one unit of work with INSERTs of 500 rows (goal: under 5 s),
//     against the statements that writing sent, sent again through
//     Connector/C. Each run replaces what the one before wrote.
// A throwaway server of its own.
//   build/bench/bench_oldimport [words of the cases to run] [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "core/db/modMySQL_Func.h"
#include "platform/AccessReader.h"
#include "platform/Paths.h"
#include "tools/OldDataImport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#if __has_include(<mdbtools.h>)
#include <glib.h>
#include <mdbtools.h>
// Tells plainReadAll whether the C interface can be compiled in; without the header it is reduced
// to returning -1 and the program still builds.
#define BENCH_HAVE_MDB 1
#else
#define BENCH_HAVE_MDB 0
#endif

namespace {

// importCase checks the lines it read against kStatements * kLinesEach, 20,000 * 5 = 100,000, so
// the expected count follows these values; the case title does not.
constexpr int kProducts = 10000, kCustomers = 10000, kStatements = 20000, kLinesEach = 5;
namespace oldver = tools::oldver;

// Pads to five digits, so code("C", 42) gives "C00042" and all the codes made here have the same
// length.
QString code(const char* prefix, int i) { return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

// Builds the four old tables as text. The keys are lower case because the reader installed in main
// looks them up with toLower, and each row lists its values in the order of columns, since nothing
// but the position ties a value to its column.
QMap<QString, localstore::Table> oldTables()
{
    QMap<QString, localstore::Table> t;
    localstore::Table& p = t[QStringLiteral("product")];
    p.columns = QStringList{"code", "pname", "pnorm", "unit", "buyprice", "saleprice", "bigo"};
    // Every seventh product, starting with the first, has no unit, so empty values are read too.
    // Buying prices run from 1000 to 1499 and selling prices from 1500.5 to 2199.5.
    for (int i = 0; i < kProducts; ++i)
        p.rows << QStringList{code("P", i), BenchServer::word(i, 0), BenchServer::word(i, 1), i % 7 ? QStringLiteral("EA") : QString(),
                              QString::number(1000 + i % 500), QStringLiteral("%1.5").arg(1500 + i % 700), BenchServer::word(i, 3)};
    localstore::Table& c = t[QStringLiteral("trader")];
    c.columns = QStringList{"code", "c_name", "u_name", "serial", "phone", "fax", "hphone", "post", "addr1", "addr2", "status", "item", "bigo"};
    for (int i = 0; i < kCustomers; ++i)
        c.rows << QStringList{code("C", i), BenchServer::word(i, 2), QStringLiteral("홍길동%1").arg(i % 100),
                              QStringLiteral("123-45-%1").arg(i % 100000, 5, 10, QLatin1Char('0')), QStringLiteral("02-123-4567"),
                              QStringLiteral("02-123-4568"), QStringLiteral("010-1234-5678"), QStringLiteral("135-080"),
                              QStringLiteral("서울시 강남구 역삼동 %1번지 %2층").arg(i % 1000).arg(i % 20),
                              QStringLiteral("%1층").arg(i % 20), QStringLiteral("도소매"), QStringLiteral("문구"), QString()};
    localstore::Table& m = t[QStringLiteral("master")];
    m.columns = QStringList{"billdate", "billno", "ccode"};
    // m is still filled after this entry is added. That works because QMap keeps its entries in
    // separate nodes, so a new key does not move the ones already there.
    localstore::Table& d = t[QStringLiteral("detail")];
    d.columns = QStringList{"billno", "billseq", "pname", "unit", "quant", "price", "amount", "vat"};
    const QDate first(2007, 1, 1);
    for (int i = 0; i < kStatements; ++i) {
        // Numbers start at 1 and dates wrap after 365 days: statement 366 is dated 2007-01-01
        // again, so number order is not date order. With 20,000 statements over 10,000 customers,
        // each customer gets two.
        m.rows << QStringList{first.addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QString::number(i + 1),
                              code("C", i % kCustomers)};
        // Lines are stored from billseq 5 down to 1, so the order of the rows is not the order of
        // the lines. For s = 3 the quantity is 3, the amount 3000 and the tax 300.
        for (int s = kLinesEach; s >= 1; --s)
            d.rows << QStringList{QString::number(i + 1), QString::number(s), BenchServer::word(i, s), QStringLiteral("EA"),
                                  QString::number(s), QStringLiteral("1000"), QString::number(s * 1000), QString::number(s * 100)};
    }
    return t;
}

// Set by main before importCase runs; it holds two empty files, the rows coming from the reader
// that main installs.
QString g_folder;

// mdbtools called directly: every user table of the file, every value as text.
int plainReadAll(const QByteArray& path)
{
#if BENCH_HAVE_MDB
    MdbHandle* h = mdb_open(path.constData(), MDB_NOFLAGS);
    // -1 stands for a file that could not be opened; a file without user tables gives 0.
    if (!h) return -1;
    // Dates come out as text in this form, the same shape as the billdate values made in
    // oldTables.
    mdb_set_date_fmt(h, "%Y-%m-%d %H:%M:%S");
    int rows = 0;
    if (mdb_read_catalog(h, MDB_TABLE)) {
        for (unsigned i = 0; i < h->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
            if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
            MdbTableDef* t = mdb_read_table(e);
            if (!t) continue;
            // The columns have to be read before they can be bound below.
            mdb_read_columns(t);
            mdb_rewind_table(t);
            // One buffer and one length per column, bound once and overwritten by each
            // mdb_fetch_row. Neither vector may be resized while rows are fetched, as mdbtools
            // keeps the pointers.
            std::vector<std::vector<char>> buf(t->num_cols, std::vector<char>(MDB_BIND_SIZE));
            std::vector<int> len(t->num_cols, 0);
            // mdb_bind_column counts columns from 1, so index 0 is bound as column 1.
            for (unsigned c = 0; c < t->num_cols; ++c) mdb_bind_column(t, int(c + 1), buf[c].data(), &len[c]);
            QList<QStringList> table;
            while (mdb_fetch_row(t)) {
                QStringList row;
                // fromUtf8 copies the bytes out, which is needed because the next fetch reuses the
                // buffer. A negative length is taken as an empty text.
                for (unsigned c = 0; c < t->num_cols; ++c) row << QString::fromUtf8(buf[c].data(), std::max(0, len[c]));
                table << row;
            }
            // The rows are collected only to be counted and dropped, so that this side also pays
            // for holding a whole table, as our reader does with localstore::Table.
            rows += int(table.size());
            mdb_free_tabledef(t);
        }
    }
    mdb_close(h);
    return rows;
#else
    Q_UNUSED(path);
    return -1;
#endif
}

void accessCase()
{
    const QString title = QStringLiteral("Access reader, Free Pascal's sample (testodbc.mdb), every table");
    if (!bench::selected(title)) return;
    const QString gz = QStringLiteral("/usr/share/doc/fp-units-db/3.2.2/examples/odbc/testodbc.mdb.gz");
    if (!mdb::available() || !QFile::exists(gz)) {
        std::printf("== %s: skipped (no mdbtools or no sample file)\n\n", title.toUtf8().constData());
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testodbc.mdb"));
    QProcess gunzip;
    // Has to be set before start. With -c, gunzip writes to its standard output, so the unpacked
    // copy lands in the temporary folder and the installed file stays as it is.
    gunzip.setStandardOutputFile(file);
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), gz});
    if (!gunzip.waitForFinished(10000)) return;
    int oursRows = 0, plainRows = 0;
    const bench::Side ours{QStringLiteral("ours (AccessReader)"), [&] {
                               mdb::AccessReader r;
                               if (!r.open(file)) BENCH_FAIL();
                               // Reset on each run, since the case is repeated and the count would
                               // otherwise add up over the runs. Opening the file is part of the
                               // run here, as it is in plainReadAll.
                               oursRows = 0;
                               for (const QString& t : r.tableNames()) {
                                   localstore::Table table;
                                   if (!r.readTable(t, table)) BENCH_FAIL();
                                   oursRows += int(table.rows.size());
                               }
                           }};
    const bench::Side plain{QStringLiteral("baseline (mdbtools' C interface)"), [&] { plainRows = plainReadAll(file.toUtf8()); }};
    bench::compare(title, ours, plain);
    std::printf("  file: %lld bytes; rows read: ours %d, baseline %d\n\n", qlonglong(QFileInfo(file).size()), oursRows, plainRows);
}

// Needs the table reader, g_folder and the database connection that main sets up first. One run of
// ours comes before the comparison, because the baseline has nothing to send until the statements
// of a write have been recorded.
void importCase()
{
    const QString title = QStringLiteral("old data import: 10,000 products, 10,000 customers, 20,000 statements, 100,000 lines");
    if (!bench::selected(title)) return;
    double readMs = 0, writeMs = 0;
    QStringList sent;
    const bench::Side ours{QStringLiteral("ours (ReadOldData + WriteOldData)"), [&] {
                               const double t0 = bench::wallMs();
                               oldver::OldData data;
                               QString why;
                               // These are flags of the import, joined with |. oldver::kProducts
                               // is not the kProducts of this file, which is the row count 10,000,
                               // so the prefix matters.
                               if (!oldver::ReadOldData(g_folder, oldver::kProducts | oldver::kCustomers | oldver::kSales, QStringLiteral("00"),
                                                        data, &why)
                                   || !data.refused.isEmpty())
                                   BENCH_FAIL();
                               const double t1 = bench::wallMs();
                               // Created after the reading, so that it records just what
                               // WriteOldData sends.
                               StatementRecorder rec;
                               // The time passed in is fixed, so it does not make one run's data
                               // differ from the next.
                               const oldver::WriteResult r = oldver::WriteOldData(data, 1, QDateTime(QDate(2024, 1, 1), QTime(9, 0)), {});
                               // A run that read fewer lines would look faster than it is, so the
                               // count is checked each time.
                               if (!r.ok || data.lineCount != kStatements * kLinesEach) BENCH_FAIL();
                               readMs = t1 - t0;
                               writeMs = bench::wallMs() - t1;
                               sent = rec.statements();
                           }};
    ours.run();
    // Kept apart from sent, which every later run of ours assigns again; the baseline replays this
    // one list throughout.
    const QStringList statements = sent;
    bench::PlainConnection plain(QStringLiteral("bench"));
    if (!plain.ok()) BENCH_FAIL();
    const bench::Side base{QStringLiteral("baseline (the statements through Connector/C)"), [&] {
                               if (bench::ReplayStatements(plain, statements) < 0) BENCH_FAIL();
                           }};
    const bench::Outcome& o = bench::compare(title, ours, base);
    // The goal is judged by the median over the runs, while the two parts are from the last run
    // alone, so they need not add up to it. A median of exactly 5000 ms counts as not met.
    std::printf("  ours: reading %.0f ms, writing %.0f ms (last run); %d statements; under 5 s: %s\n\n", readMs, writeMs,
                int(statements.size()), o.ours.wallMs().median < 5000 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::init(argc, argv);
    // Runs before the table reader is replaced below, and needs no server.
    accessCase();
    QTemporaryDir home;
    paths::setRootOverride(home.path() + QStringLiteral("/home"));
    g_folder = home.path() + QStringLiteral("/old");
    QDir().mkpath(g_folder);
    for (const char* f : {"dbbasic.mdb", "dbBill.mdb"}) {
        QFile file(g_folder + QLatin1Char('/') + QString::fromLatin1(f));
        file.open(QIODevice::WriteOnly);
    }
    const QMap<QString, localstore::Table> tables = oldTables();
    // Ignores its first argument and answers by table name in any case; an unknown name gives an
    // empty table and false. It holds tables by reference, so tables has to live until the last
    // import is done.
    mdb::SetTableReader([&tables](const QString&, const QString& table, localstore::Table& out, QString*) {
        out = tables.value(table.toLower());
        return tables.contains(table.toLower());
    });
    BenchServer server;
    // The schema has to exist before DBInit, which connects to the database bench by name.
    if (!server.ok() || !BenchServer::freshSchema(QStringLiteral("bench"))) return 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    importCase();
    bench::summary();
    DBClose();
    return 0;
}
