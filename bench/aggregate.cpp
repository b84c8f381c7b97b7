// The aggregate tables and the issuance summary at the sizes of a busy
// office: 5,000 customers, 100,000 two-line invoices of office 1 in the first
// quarter of 2024, 50,000 of office 1 in the second, 50,000 of office 2 in
// the first and 200,000 of office 1 in the half-year before. Each case
// against a baseline without our layers:
//   - the aggregate window's LoadSummary for office 1 and the quarter
//     against the statements it sends, sent through Connector/C with the
//     rows into a minimal QAbstractTableModel (goal: at most 1.3 times), and
//     whether the sums statement reads the index on office and date;
//   - the issuance summary's LoadAmount over the quarter, likewise;
//   - 10,000 rows written into the print's working file after its
//     preparation, against the same INSERT prepared once and stepped per row
//     with SQLite's C interface on a copy of the same file;
//   - the print of 2,000 and 10,000 rows onto the PDF device through the
//     preview, against the same sheets of rows drawn with a plain QPainter
//     on a QPdfWriter: time per sheet.
// Starts a throwaway server of its own.
//   build/bench/bench_aggregate [words of the cases to run] [--reps=N]
#include "BenchPresenter.h"
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "PlainModel.h"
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
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <sqlite3.h>

namespace {

// The other data sizes follow from these two. fillData makes five blocks of 100,000, 50,000,
// 50,000, 100,000 and 100,000 invoices, so 400,000 heads and 800,000 lines. The customer count
// also sets how invoices cycle through customers in fillInvoices.
constexpr int kCustomers = 5000;
constexpr int kInvoices = 100000;

QuietPresenter g_presenter;

// For statements whose count of changed rows doesn't matter: the count is taken and dropped, and
// only success or failure comes back.
bool run(const QString& sql)
{
    long rows = 0;
    return SQLExecuteChecked(sql, &rows);
}

// Inserts rows in batches of 500 inside one transaction.
bool insertAll(const QString& head, int count, const std::function<QString(int)>& values)
{
    // All batches share this transaction, so 200,000 lines go in as 400 statements with one
    // commit. A false return from a failed batch leaves without reaching the commit. A count of 0
    // sends no statement and just commits.
    DbTransaction tx;
    if (!tx.started()) return false;
    QStringList batch;
    for (int i = 0; i < count; ++i) {
        batch << values(i);
        // The second condition flushes the last, shorter batch. With 1,201 rows the flushes come
        // at i = 499, 999 and 1200.
        if (batch.size() == 500 || i == count - 1) {
            if (!run(head + batch.join(QLatin1Char(',')))) return false;
            batch.clear();
        }
    }
    return tx.commit();
}

// Invoice n of a block: its code, office and date within the quarter starting at `first`.
struct Block {
    // The first invoice's code as a number; invoice i gets codeBase + i. Blocks must start far
    // enough apart that their ranges never meet, or two invoices would share a code.
    qint64 codeBase;
    int office;
    QDate first;
    int count;
};

bool fillInvoices(const Block& b)
{
    // Heads and lines both take their code from here, which is what ties a line to its invoice.
    auto code = [&](int i) { return QStringLiteral("%1").arg(b.codeBase + i, 12, 10, QLatin1Char('0')); };
    auto head = [&](int i) {
        // Ninety days from the start stay inside the quarter for each block used: from 2024-01-01
        // the last date is 2024-03-30, from 2023-10-01 it is 2023-12-29.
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
    // The heads are committed in a transaction of their own before the lines start, so a failure
    // among the lines leaves the heads in the table. Customer codes run from 000001 to 005000 and
    // then repeat. As 5,000 is a multiple of 10, a given customer's invoices are either all
    // tax-free or all taxed.
    if (!insertAll(QStringLiteral("INSERT INTO taxlist_m (code, ocode, part, immd, taxtype, ccode, issuedate) VALUES "), b.count, head))
        return false;
    return insertAll(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES "), 2 * b.count,
                     [&](int k) {
                         const int i = k / 2;
                         const int amount = 1000 + (k * 37) % 90000;
                         // The same test as for the head's tax type, so the lines of a tax-free
                         // invoice carry no tax. The two must change together.
                         const int tax = i % 10 == 0 ? 0 : amount / 10;
                         return QStringLiteral("('%1', %2, '품목', 1, %3, %3, %4)").arg(code(i)).arg(k % 2 + 1).arg(amount).arg(tax);
                     });
}

bool fillData()
{
    run(QStringLiteral("UPDATE office SET compname = '본사', compsn = '123-45-67890' WHERE code = 1"));
    run(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '지점', '222-22-22222')"));
    // Codes here must cover the range fillInvoices draws from, 000001 to 005000. The registration
    // numbers differ because their last part is 10000 + i: customer 1 gets 100-10-10000.
    if (!insertAll(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn) VALUES "), kCustomers, [](int i) {
            return QStringLiteral("('%1', '거래처%2', '약칭%2', '%3-%4-%5')")
                .arg(i + 1, 6, 10, QLatin1Char('0'))
                .arg(i + 1)
                .arg(100 + i % 900)
                .arg(10 + i % 90)
                .arg(10000 + i);
        }))
        return false;
    // The bases lie 100,000,000,000 apart, far more than any block's count, so codes can't collide
    // and stay at 12 digits. Only the first block matches both the office and the dates of
    // quarter(); the others are rows the query has to pass over.
    if (!fillInvoices({100000000000, 1, QDate(2024, 1, 1), kInvoices})
        || !fillInvoices({200000000000, 1, QDate(2024, 4, 1), kInvoices / 2})
        || !fillInvoices({300000000000, 2, QDate(2024, 1, 1), kInvoices / 2})
        || !fillInvoices({400000000000, 1, QDate(2023, 7, 1), kInvoices})
        || !fillInvoices({500000000000, 1, QDate(2023, 10, 1), kInvoices}))
        return false;
    // The statistics a database in use has.
    RecordsetPtr rs;
    // ANALYZE TABLE answers with a result set, so it goes through a record set instead of run().
    // The optimizer picks its index by these statistics, which the EXPLAIN in summaryCases then
    // reports on.
    GetRecordset(rs, QStringLiteral("ANALYZE TABLE customer, taxlist_m, taxlist_d"));
    CloseRecordset(rs);
    return true;
}

// Matches the office and quarter of the first block in fillData. If one is moved without the
// other, the aggregate case measures a different or empty set of rows.
taxinvoice::SummaryFilter quarter()
{
    taxinvoice::SummaryFilter f;
    f.from = QStringLiteral("2024-01-01");
    f.to = QStringLiteral("2024-03-31");
    f.office = 1;
    return f;
}

// Borrowed from main, which owns the connection and sets this only while it lives. replayCase
// dereferences it unchecked, so the cases may run only within that span.
bench::PlainConnection* g_plain = nullptr;

// Copies each value into a string of its own. No number columns are set, so the model holds plain
// text only. If the statements gave no result at all, res has 0 fields, and the model still gets
// one column.
std::unique_ptr<bench::PlainTableModel> modelOf(const bench::PlainResult& res)
{
    auto m = std::make_unique<bench::PlainTableModel>(std::max(1, res.fields));
    m->beginFill();
    for (int r = 0; r < res.rows; ++r) {
        for (int c = 0; c < res.fields; ++c) m->append(res.string(r, c));
        m->endRow();
    }
    m->endFill();
    return m;
}

// Ours against the statements it sent, sent again plainly into a model.
void replayCase(const QString& title, const std::function<void(spread::Spread&)>& init, const std::function<int(spread::Spread&)>& load,
                bench::Goal goal)
{
    // Checked before anything is loaded, because the recording run below already costs a full
    // load.
    if (!bench::selected(title)) return;
    QStringList sent;
    int rows = 0;
    const bench::Side ours{QStringLiteral("ours"), [&] {
                               spread::Spread sp;
                               init(sp);
                               // Created after init, so statements sent while the sheet is set up
                               // are not recorded and not charged to the baseline. The list is
                               // copied out before the recorder goes out of scope.
                               StatementRecorder rec;
                               sp.setReDraw(false);
                               rows = load(sp);
                               sp.setReDraw(true);
                               sent = rec.statements();
                           }};
    // One run ahead of the comparison collects the statements, as the baseline needs them before
    // its first run.
    ours.run();
    // A copy of its own, because each later run of ours overwrites `sent`. The baseline thus
    // replays the same list every time.
    const QStringList statements = sent;
    std::unique_ptr<bench::PlainTableModel> model;
    const bench::Side plain{QStringLiteral("baseline (the statements through Connector/C + model)"), [&] {
                                bench::PlainResult res;
                                // All results are fetched and decoded, but only the one with the
                                // most rows comes back in res and goes into the model; between
                                // equals the later one wins.
                                if (bench::ReplayStatements(*g_plain, statements, &res) < 0) BENCH_FAIL();
                                model = modelOf(res);
                            },
                            {}, [&] { model.reset(); }};
    bench::compare(title, ours, plain, goal);
    std::printf("  statements sent: %d; grid rows: %d\n\n", int(statements.size()), rows);
}

void summaryCases()
{
    const taxinvoice::SummaryFilter f = quarter();
    RecordsetPtr explain;
    // Asks for the plan of the sums statement with the same filter the case uses. `m` is the
    // table's alias in that plan, and `key` names the index the optimizer chose, not merely one
    // that exists. Without a record set the answer stays "no".
    GetRecordset(explain, QStringLiteral("EXPLAIN ") + taxinvoice::SummarySumsSQL(f));
    bool index = false;
    for (int r = 0; explain && r < explain->RecordCount(); ++r)
        if (explain->rawValue(r, explain->columnIndex(QStringLiteral("table"))) == QStringLiteral("m"))
            index = explain->rawValue(r, explain->columnIndex(QStringLiteral("key"))) == QStringLiteral("ix_taxlist_m_office_date");
    CloseRecordset(explain);
    replayCase(QStringLiteral("aggregate tables, office 1, first quarter of 2024"), [](spread::Spread& sp) { taxinvoice::InitSummarySheet(sp); },
               [&](spread::Spread& sp) { return taxinvoice::LoadSummaryRows(sp, f, 0); }, {1.3, 0, 0});
    // Printed even when the case itself was not selected, since the plan is read before replayCase
    // looks at the selection.
    std::printf("  the sums statement reads ix_taxlist_m_office_date: %s\n\n", index ? "yes" : "no");
    replayCase(QStringLiteral("issuance summary, first quarter of 2024"), [](spread::Spread& sp) { taxinvoice::InitAmountSheet(sp); },
               [](spread::Spread& sp) { return taxinvoice::LoadAmountRows(sp, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31")); },
               {});
}

void insertDetails(int rows)
{
    // An output of the preparation that isn't needed here.
    QString date3;
    taxinvoice::SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3);
    // The baseline in workingFileCase builds the same values by the same formulas, so a change
    // here must be made there too. Names contain apostrophes, so the text can't go into SQL
    // unescaped. The price is computed in 64 bits because 1234567 * 10,000 exceeds an int. i % 2
    // splits the rows evenly between the two kinds, which printCase counts on.
    for (int i = 0; i < rows; ++i)
        taxinvoice::SumBill_InsDetail(QStringLiteral("%1-%2-%3").arg(100 + i % 900).arg(10 + i % 90).arg(10000 + i),
                                      QStringLiteral("거래처%1 '상사'").arg(i), 1 + i % 9,
                                      Decimal::fromUnits(qint64(1234567) * (i + 1)), Decimal::fromUnits(123456 * (i % 100)),
                                      QStringLiteral("약칭%1").arg(i, 5, 10, QLatin1Char('0')), i % 2, QString());
}

void workingFileCase()
{
    constexpr int rows = 10000;
    const QString title = QStringLiteral("10,000 rows into the print's working file");
    if (!bench::selected(title)) return;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("plain.db"));
    QFile::copy(QStringLiteral(APP_DATA_SOURCE_DIR "/") + taxinvoice::SumBillTemplateName(), copy);
    // QFile::copy carries over the source's permissions. From a write-protected template SQLite
    // would get a file it can only read, and the inserts would fail.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    // Without the create flag a missing copy is an error here, not a new empty database.
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) BENCH_FAIL();
    // The baseline opens no transaction, so every insert commits by itself. These settings keep
    // those 10,000 commits from waiting for the disk.
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    const bench::Side ours{QStringLiteral("ours (SumBill_InsDetail)"), [] { insertDetails(rows); }};
    const bench::Side plain{QStringLiteral("baseline (SQLite's C interface)"), [&] {
                                // Empties the table so that each run inserts into the same state
                                // instead of adding to the rows of the run before.
                                sqlite3_exec(db, "DELETE FROM details", nullptr, nullptr, nullptr);
                                sqlite3_stmt* st = nullptr;
                                sqlite3_prepare_v2(db,
                                                   "INSERT INTO details (formtype, regno, cname, calias, pages, price, vat, bigo, personal)"
                                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                                   -1, &st, nullptr);
                                for (int i = 0; i < rows; ++i) {
                                    const QByteArray regno = QStringLiteral("%1-%2-%3").arg(100 + i % 900).arg(10 + i % 90).arg(10000 + i).toUtf8();
                                    const QByteArray name = QStringLiteral("거래처%1 '상사'").arg(i).toUtf8();
                                    const QByteArray alias = QStringLiteral("약칭%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
                                    sqlite3_bind_int(st, 1, i % 2);
                                    // SQLite takes its own copy of the text, because a binding
                                    // outlasts the reset while the byte arrays end with each pass
                                    // of the loop.
                                    sqlite3_bind_text(st, 2, regno.constData(), int(regno.size()), SQLITE_TRANSIENT);
                                    sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                                    sqlite3_bind_text(st, 4, alias.constData(), int(alias.size()), SQLITE_TRANSIENT);
                                    sqlite3_bind_int(st, 5, 1 + i % 9);
                                    sqlite3_bind_int64(st, 6, qint64(1234567) * (i + 1));
                                    sqlite3_bind_int64(st, 7, 123456 * (i % 100));
                                    sqlite3_bind_text(st, 8, "", 0, SQLITE_STATIC);
                                    sqlite3_bind_int(st, 9, 0);
                                    // Also catches a failed prepare: the statement is then null
                                    // and the step can't answer SQLITE_DONE.
                                    if (sqlite3_step(st) != SQLITE_DONE) BENCH_FAIL();
                                    // Needed before the next pass, as SQLite refuses new bindings
                                    // on a statement that was stepped and not reset.
                                    sqlite3_reset(st);
                                }
                                sqlite3_finalize(st);
                            }};
    bench::compare(title, ours, plain);
    sqlite3_close(db);
}

void printCase(int rows)
{
    // Two kinds of rows/2 each: a first sheet of 10 lines, then sheets of 20.
    const int sheets = 2 * (1 + (rows / 2 - 10 + 19) / 20);
    // Adding 19 before dividing rounds up. For 2,000 rows each kind has 1,000: 10 on its first
    // sheet and 990 on 50 more, so 51 sheets a kind and 102 in all. For 10,000 rows it is 502.
    const QString title = QStringLiteral("aggregate table print, %1 rows (%2 sheets)").arg(QLocale(QLocale::English).toString(rows)).arg(sheets);
    if (!bench::selected(title)) return;
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    // Filled once, outside both sides, so that every run prints the same rows and the inserts stay
    // out of the printing time.
    insertDetails(rows);
    const bench::Side ours{QStringLiteral("ours (SumBill_Print)"), [] { taxinvoice::SumBill_Print(); },
                           [&] { preview.answer({testsupport::PreviewStandIn::Print}); }};
    QTemporaryDir dir;
    const bench::Side plain{QStringLiteral("baseline (QPainter on QPdfWriter)"), [&] {
                                QPdfWriter pdf(dir.filePath(QStringLiteral("plain.pdf")));
                                pdf.setPageSize(QPageSize(QPageSize::A4));
                                pdf.setResolution(600);
                                // Declared after the writer and so destroyed before it, which ends
                                // the painting while the device still exists.
                                QPainter p(&pdf);
                                p.setFont(QFont(QStringLiteral("NanumBarunGothic"), 8));
                                int row = 0;
                                for (int sheet = 0; sheet < sheets; ++sheet) {
                                    if (sheet > 0) pdf.newPage();
                                    p.drawText(400, 300, QStringLiteral("세금계산서 합계표"));
                                    // The first sheet of each half is a short one: with 102
                                    // sheets, numbers 0 and 51 take 10 lines. `row` runs on across
                                    // sheets, so the inner loop also stops when the rows run out.
                                    const int lines = sheet % (sheets / 2) == 0 ? 10 : 20;
                                    for (int i = 0; i < lines && row < rows; ++i, ++row) {
                                        const int y = 900 + i * 140;
                                        p.drawRect(300, y - 110, 4300, 140);
                                        p.drawText(320, y, QStringLiteral("%1-%2-%3").arg(100 + row % 900).arg(10 + row % 90).arg(10000 + row));
                                        p.drawText(1400, y, QStringLiteral("거래처%1 '상사'").arg(row));
                                        p.drawText(2800, y, QString::number(1 + row % 9));
                                        p.drawText(3200, y, QLocale(QLocale::English).toString(qint64(1234567) * (row + 1) / 1000));
                                        p.drawText(4000, y, QLocale(QLocale::English).toString(123456 * (row % 100) / 1000));
                                    }
                                }
                            }};
    const bench::Outcome& o = bench::compare(title, ours, plain);
    // Both medians are divided by the same computed sheet count, so these figures compare as the
    // whole runs do.
    std::printf("  per sheet: ours %.2f ms, baseline %.2f ms\n\n", o.ours.wallMs().median / sheets, o.plain.wallMs().median / sheets);
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application is constructed, which is when Qt loads its platform
    // plugin. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    msg::setPresenter(&g_presenter);
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    // Declared outside the block below, so the connections made there are closed before the
    // destructor stops the server.
    BenchServer server;
    if (!server.ok()) return 1;
    // Stays 1 unless the cases run to their end, so a failed setup shows in the exit code.
    int rc = 1;
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 0;
        // Each step needs the one before it: the schema, the program's connection to it, the rows,
        // then the print's working file. The first failure skips the cases but not the closing
        // calls below.
        if (BenchServer::freshSchema(QStringLiteral("bench"))
            && DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench")) && fillData()
            && taxinvoice::SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), taxinvoice::SumBillTemplateName())) {
            // A second connection beside the program's own, used by the baselines alone.
            bench::PlainConnection plain(QStringLiteral("bench"));
            g_plain = &plain;
            if (plain.ok()) {
                summaryCases();
                workingFileCase();
                printCase(2000);
                printCase(10000);
                bench::summary();
                std::printf("message boxes shown: %d\n", g_presenter.boxes);
                rc = 0;
            }
            // Cleared before `plain` is destroyed at the end of this block, so the pointer never
            // dangles.
            g_plain = nullptr;
        }
        taxinvoice::SumBill_Close();
        DBClose();
    }
    return rc;
}
