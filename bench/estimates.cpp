// The estimate window at estimate sizes, each against a baseline without our
// layers:
//   - opening a saved estimate of 10 and of 1,000 lines, DispData to the
//     first paint (ours) against the statements the window sends for it,
//     sent through Connector/C, the lines into a minimal QAbstractTableModel
//     under a plain QTableView of the window's size, painted once; the
//     statements sent are counted (they do not grow with the lines);
//   - typing 1,000 lines into one estimate as a user does (product name and
//     Enter, quantity and Enter) against the statements that typing sends,
//     sent again through Connector/C with a row appended to the model for
//     each line; the time of the 10th and the 1,000th line and the
//     statements each saved cell sends are reported;
//   - the estimate search window over 100,000 estimates of the login office
//     in the period (three lines each; 20,000 of another office present):
//     the list filled, against the same statement through Connector/C into
//     the model;
//   - printing estimates of 200 and 1,000 lines (10 and 50 pages) through the
//     preview onto the PDF device, against the same lines drawn page by page
//     with a plain QPainter on a QPdfWriter; the time per page.
// Starts a throwaway server of its own.
//   build/bench/bench_estimates [words of the cases to run] [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "PlainModel.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "estimates/EstimateStore.h"
#include "estimates/EstimateWindows.h"
#include "estimates/FrmEsti_sel.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The search window's rows in March: the 100,000 estimates of office 1 made
// for it and the three of the opening benchmark.
constexpr long kListedRows = 100003;

// Loads the rows that the cases later look up by fixed codes and names, so a value changed here
// has to change there too. False when the schema, the connection or a bulk insert fails, or when
// the connection reports an error at the end.
bool prepare()
{
    cMySQL db;
    if (!BenchServer::freshSchema(QStringLiteral("bench"))
        || !db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0, true))
        return false;
    // typeCase picks this customer by name and types the product name inserted next, so both texts
    // must stay the same as the typed ones.
    db.query(QStringLiteral("INSERT INTO customer (code, compname, compalias, part) VALUES ('000001', '한빛상사', '한빛상사', 1)"));
    db.query(QStringLiteral("INSERT INTO product_m (code, name, norm, classcode, unit) VALUES ('000101', '볼트', 'M8', '0001', 'EA')"));
    db.query(QStringLiteral("INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('000101', 1, 1200)"));
    for (int lines : {10, 200, 1000}) {
        // Gives 250314010010, 250314010020 and 250314010099 for 10, 200 and 1,000 lines. openCases
        // and printCase build the same codes, and the clean-up in typeCase spares exactly these
        // three.
        const QString code = QStringLiteral("2503140100%1").arg(lines == 10 ? 10 : lines == 200 ? 20 : 99);
        // Dated in March for office 1, so these three also appear in the search window's list and
        // are the 3 in kListedRows. The amount is the sum of the lines: 10 lines of 3 x 1200 make
        // 36000.
        db.query(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount) "
                                "VALUES ('%1', 1, '000001', '2025-03-14', '공구 납품', %2)")
                     .arg(code)
                     .arg(lines * 3600));
        if (!BenchServer::insertRows(db, QStringLiteral("estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount)"),
                                     lines, [&](int r) {
                                         return QStringLiteral("'%1', %2, '000101', '%3', 'M8', 'EA', 3, 1200, 3600")
                                             .arg(code)
                                             .arg(r + 1)
                                             .arg(BenchServer::word(r, 0));
                                     }))
            return false;
    }
    // The search window's estimates: 100,000 of office 1 in March (three lines
    // each), 20,000 of office 2; codes of user 02, so they never meet the typed ones.
    constexpr int kListed = 100000, kOther = 20000;
    // Day, then 02, then a four-digit serial that rises once per 28 estimates, which keeps the
    // codes distinct and the days valid in any month. i = 0 gives 250301020000, i = 28 gives
    // 250301020001, and the last, i = 119999, gives 250320024285, so the serial never outgrows its
    // four digits.
    const auto estimateCode = [](int i) {
        return QStringLiteral("2503%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("02")
            + QStringLiteral("%1").arg(i / 28, 4, 10, QLatin1Char('0'));
    };
    // One numbering runs over both offices: i below 100,000 belongs to office 1, the rest to
    // office 2, so the list has rows to leave out. The date takes the same day as the code, and
    // the states cycle through 0, 1 and 2.
    if (!BenchServer::insertRows(db, QStringLiteral("estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, state)"),
                                 kListed + kOther, [&](int i) {
                                     return QStringLiteral("'%1', %2, '000001', '2025-03-%3', '2025-04-01', '%4', %5, %6")
                                         .arg(estimateCode(i))
                                         .arg(i < kListed ? 1 : 2)
                                         .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(BenchServer::word(i, 1))
                                         .arg((i % 997) * 1250)
                                         .arg(i % 3);
                                 }))
        return false;
    // Three consecutive rows share one estimate: r = 7 gives estimate 7 / 3 = 2 with seq 7 % 3 + 1
    // = 2.
    if (!BenchServer::insertRows(db, QStringLiteral("estimate_d (mcode, seq, pcode, pname, qnt, price, amount)"),
                                 (kListed + kOther) * 3, [&](int r) {
                                     return QStringLiteral("'%1', %2, '000101', '볼트', 1, 1200, 1200").arg(estimateCode(r / 3)).arg(r % 3 + 1);
                                 }))
        return false;
    return !db.err_no();
}

// Opens the application's own connection, which the windows use; the baselines go through g_plain
// instead. The office must be 1, the owner of the listed estimates, and user 01 keeps typed codes
// apart from the 02 codes of the bulk rows.
bool connect()
{
    g_nOfficeCode = 1;
    g_sUserCode = QStringLiteral("01");
    return DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"));
}

// Takes its own copy, so sorting leaves the caller's timings in order. With an even count it
// returns the upper of the two middle values, the sixth smallest of ten; an empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Borrowed from main, which sets it before the first case and clears it before the connection
// goes. The baselines use it without a check, so no case may run outside that span.
bench::PlainConnection* g_plain = nullptr;

// A model of a fetched result, every value a QString of its own.
std::unique_ptr<bench::PlainTableModel> modelOf(const bench::PlainResult& res)
{
    // At least one column, even for a result without fields.
    auto m = std::make_unique<bench::PlainTableModel>(std::max(1, res.fields));
    m->beginFill();
    m->reserveRows(std::size_t(res.rows));
    for (int r = 0; r < res.rows; ++r) {
        // Values are appended left to right without a column number, so exactly res.fields of them
        // must come before endRow.
        for (int c = 0; c < res.fields; ++c) m->append(res.string(r, c));
        m->endRow();
    }
    m->endFill();
    return m;
}

// The window is made and shown once per size, outside the timed part, so only loading and painting
// count. Our side has to run before the baseline can exist, because the baseline replays the
// statements recorded from it.
void openCases()
{
    for (int lines : {10, 1000}) {
        const QString title = QStringLiteral("estimate of %1 lines opened").arg(QLocale(QLocale::English).toString(lines));
        if (!bench::selected(title)) continue;
        // Must match the codes prepare() gave to the estimates of 10 and 1,000 lines.
        const QString code = QStringLiteral("2503140100%1").arg(lines == 10 ? 10 : 99);
        auto w = std::make_unique<estimates::FrmSlip_esti>();
        w->show();
        QApplication::processEvents();
        // Both sides paint into this one image, and the plain table is resized to the same window
        // size, so they cover the same area.
        QImage page(w->size(), QImage::Format_ARGB32);
        QStringList sent;
        const bench::Side ours{QStringLiteral("ours (DispData)"), [&] {
                                   StatementRecorder rec;
                                   w->DispData(code);
                                   w->render(&page);
                                   sent = rec.statements();
                                   // The sheet holds one row beyond the loaded lines: 11 rows for
                                   // an estimate of 10. Another count means the estimate was not
                                   // loaded in full, and its time would be worthless.
                                   if (w->sheet().maxRows() != lines + 1) BENCH_FAIL();
                               }};
        // The statements of one opening, recorded once.
        ours.run();
        // A copy, since later timed runs of our side assign to sent again while the baseline must
        // keep replaying one fixed list.
        const QStringList statements = sent;
        std::unique_ptr<QTableView> table;
        std::unique_ptr<bench::PlainTableModel> model;
        const bench::Side plain{QStringLiteral("baseline (Connector/C + model)"),
                                [&] {
                                    bench::PlainResult res;
                                    // A result below the line count fails the run, so the baseline
                                    // can't win by fetching less than the window shows.
                                    if (bench::ReplayStatements(*g_plain, statements, &res) < lines) BENCH_FAIL();
                                    model = modelOf(res);
                                    table = std::make_unique<QTableView>();
                                    table->resize(w->size());
                                    table->setModel(model.get());
                                    table->show();
                                    QApplication::processEvents();
                                    table->render(&page);
                                },
                                {},
                                [&] {
                                    // The view goes before the model it points to.
                                    table.reset();
                                    model.reset();
                                }};
        bench::compare(title, ours, plain);
        std::printf("  statements sent: %d\n\n", int(statements.size()));
    }
}

// Types 1,000 lines; each line is its product name and Enter, then its quantity and Enter.
void typeCase()
{
    constexpr int kLines = 1000;
    const QString title = QStringLiteral("1,000 lines typed into an estimate");
    if (!bench::selected(title)) return;
    // Removes what user 01 typed on 14 March but keeps the three prepared estimates, two of which
    // printCase still needs afterwards. The bulk estimates of that day start with 25031402 and so
    // don't match.
    const QString clear = QStringLiteral(
        "DELETE FROM estimate_m WHERE code LIKE '25031401%' AND code NOT IN ('250314010010', '250314010020', '250314010099')");
    // Overwritten by each run of our side, so the figures printed at the end come from its last
    // run.
    double at10 = 0, at1000 = 0;
    int perName = 0, perQuantity = 0;
    QStringList sent;
    const bench::Side ours{QStringLiteral("ours (the window, typed)"),
                           [&] {
                               // A new window per run, so typing starts on an unsaved estimate;
                               // making and showing it is part of the measured time.
                               auto w = std::make_unique<estimates::FrmSlip_esti>();
                               w->show();
                               QApplication::processEvents();
                               // Stays active over the whole run while the two recorders inside
                               // the loop count the same statements per cell.
                               StatementRecorder all;
                               w->fbCust->setText(QStringLiteral("한빛상사"));
                               w->fbCust->ProcFind();
                               spread::Spread& sp = w->sheet();
                               std::vector<double> ms;
                               ms.reserve(kLines);
                               // Sends the text as key events, as a keyboard would, instead of
                               // setting the cell's value, so the editing and saving behind a
                               // keystroke are measured too.
                               auto type = [&](int col, int row, const QString& text) {
                                   sp.setActiveCell(col, row);
                                   QWidget* target = w->spList;
                                   for (QChar ch : text) {
                                       // Hangul has no key code of its own, so the character
                                       // travels as the event's text.
                                       QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                                       // The first character goes to the grid and may open the
                                       // cell editor; from then on the rest of the text and the
                                       // Enter must go to that editor. It is looked up after every
                                       // character because it does not exist beforehand.
                                       if (w->spList->editor()) target = w->spList->editor();
                                   }
                                   QTest::keyClick(target, Qt::Key_Return);
                               };
                               for (int row = 1; row <= kLines; ++row) {
                                   const double t0 = bench::wallMs();
                                   StatementRecorder name;
                                   type(1, row, QStringLiteral("볼트"));
                                   // Read before the quantity is typed: this recorder is still
                                   // alive then and would count those statements as well.
                                   const int nameStatements = name.count();
                                   StatementRecorder quantity;
                                   type(3, row, QStringLiteral("3"));
                                   // One entry covers both cells of the line, name and quantity.
                                   ms.push_back(bench::wallMs() - t0);
                                   if (row == kLines) {
                                       perName = nameStatements;
                                       perQuantity = quantity.count();
                                   }
                               }
                               // 1,000 typed lines plus the one spare row, and a code, which shows
                               // that the estimate was really saved and not just displayed.
                               if (sp.maxRows() != kLines + 1 || w->code().isEmpty()) BENCH_FAIL();
                               at10 = median(std::vector<double>(ms.begin() + 5, ms.begin() + 15));
                               at1000 = median(std::vector<double>(ms.end() - 10, ms.end()));
                               sent = all.statements();
                           },
                           [&] { SQLExecute(clear); }};
    // The statements of one typing, recorded once.
    ours.prepare();
    ours.run();
    const QStringList statements = sent;
    std::unique_ptr<bench::PlainTableModel> model;
    std::unique_ptr<QTableView> table;
    const bench::Side plain{QStringLiteral("baseline (the statements through Connector/C)"),
                            [&] {
                                // one statement group per line, a model row per line
                                if (bench::ReplayStatements(*g_plain, statements) < 0) BENCH_FAIL();
                                // The model is already attached to a shown table here, so the fill
                                // includes whatever the view does in response.
                                model->beginFill();
                                for (int r = 0; r < kLines; ++r) {
                                    model->append(QStringLiteral("볼트"));
                                    model->append(QStringLiteral("3"));
                                    model->append(QStringLiteral("3600"));
                                    model->endRow();
                                }
                                model->endFill();
                            },
                            [&] {
                                // The replay repeats the writes of the recorded typing, so the
                                // typed estimate must be gone first, whichever side ran last.
                                g_plain->execute(clear);
                                model = std::make_unique<bench::PlainTableModel>(3);
                                table = std::make_unique<QTableView>();
                                table->setModel(model.get());
                                table->show();
                            },
                            [&] {
                                table.reset();
                                model.reset();
                            }};
    bench::compare(title, ours, plain);
    std::printf("  ours: line 10 %.2f ms, line 1,000 %.2f ms (medians of ten lines); statements per name %d, per quantity %d; "
                "%d statements in all\n\n",
                at10, at1000, perName, perQuantity, int(statements.size()));
}

// The list filled by the search window against the same statement fetched plainly.
void pickListCase()
{
    // The count in the title is text of its own; it has to follow kListedRows when the prepared
    // data changes.
    const QString title = QStringLiteral("estimate search window, 100,003 estimates listed");
    if (!bench::selected(title)) return;
    estimates::FrmEsti_sel w;
    // The period and the window are set up once, outside the timing. March covers days 1 to 28 of
    // the bulk rows and the three estimates of the 14th.
    w.htDate->SetText1(QStringLiteral("2025-03-01"));
    w.htDate->SetText2(QStringLiteral("2025-03-31"));
    // Built by the store's own function with the same office and period as the window, and no
    // further condition.
    const QString sql = estimates::EstimateListSql(1, QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"), QString());
    int statements = 0;
    const bench::Side ours{QStringLiteral("ours (Refresh_Sheet)"), [&] {
                               StatementRecorder count;
                               // The returned row count is checked on both sides, so the two times
                               // stand for the same 100,003 rows.
                               if (w.Refresh_Sheet() != kListedRows) BENCH_FAIL();
                               statements = count.count();
                           }};
    std::unique_ptr<bench::PlainTableModel> model;
    std::unique_ptr<QTableView> table;
    const bench::Side plain{QStringLiteral("baseline (Connector/C + model)"),
                            [&] {
                                bench::PlainResult res;
                                if (!bench::FetchIntoBuffer(g_plain->get(), sql, res) || res.rows != kListedRows) BENCH_FAIL();
                                model = modelOf(res);
                                table = std::make_unique<QTableView>();
                                // The table is never shown: this case times filling, not painting,
                                // on either side.
                                table->setModel(model.get());
                            },
                            {},
                            [&] {
                                table.reset();
                                model.reset();
                            }};
    bench::compare(title, ours, plain);
    std::printf("  statements sent: %d\n\n", statements);
}

// Takes 200 or 1000 only; any other number would load the estimate of 1,000 lines while the pages
// were counted for the number given.
void printCase(int lines)
{
    // Rounds up at 20 lines a page: 200 lines give 199 / 20 + 1 = 10 pages, 1,000 give 50, and 201
    // would give 11.
    const int pages = (lines - 1) / 20 + 1;
    const QString title = QStringLiteral("estimate of %1 lines printed (%2 pages)").arg(QLocale(QLocale::English).toString(lines)).arg(pages);
    if (!bench::selected(title)) return;
    testsupport::PrinterStandIn printers;
    testsupport::PreviewStandIn preview;
    auto w = std::make_unique<estimates::FrmSlip_esti>();
    // Loaded once before the timing, so only the printing is measured; the baseline reads its
    // texts from this same sheet.
    w->DispData(QStringLiteral("2503140100%1").arg(lines == 200 ? 20 : 99));
    const bench::Side ours{QStringLiteral("ours (PrintEsti)"),
                           [&] {
                               const auto before = printers.files().size();
                               w->PrintEsti();
                               // Without a new file nothing was printed, and the short time would
                               // look like a good one. The preview's answer, Print, is set before
                               // the run.
                               if (printers.files().size() == before) BENCH_FAIL();
                           },
                           [&] { preview.answer({testsupport::PreviewStandIn::Print}); }};
    QTemporaryDir dir;
    const spread::Spread& sp = w->sheet();
    const bench::Side plain{QStringLiteral("baseline (QPainter on QPdfWriter)"), [&] {
                                QPdfWriter pdf(dir.filePath(QStringLiteral("plain.pdf")));
                                // Page size and resolution are settled before the painter starts
                                // on the device.
                                pdf.setPageSize(QPageSize(QPageSize::A4));
                                pdf.setResolution(600);
                                QPainter p(&pdf);
                                p.setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
                                const int lineHeight = 120;
                                for (int page = 0; page < pages; ++page) {
                                    // The writer starts with its first page open, so a call before
                                    // page 0 would leave a blank sheet in front.
                                    if (page > 0) pdf.newPage();
                                    p.drawText(400, 400, QStringLiteral("견 적 서"));
                                    p.drawRect(300, 800, 4300, 20 * lineHeight);
                                    for (int i = 0; i < 20; ++i) {
                                        // Page 9 with i = 19 gives row 200. The break below ends a
                                        // last page that is not full.
                                        const int row = page * 20 + i + 1;
                                        if (row > lines) break;
                                        // Coordinates are dots at 600 per inch. The first text
                                        // sits at y = 890, 30 dots above its rule at 920.
                                        const int y = 800 + (i + 1) * lineHeight - 30;
                                        int x = 320;
                                        for (int c = 1; c <= 7; ++c, x += 600) p.drawText(x, y, sp.displayText(c, row));
                                        p.drawLine(300, 800 + (i + 1) * lineHeight, 4600, 800 + (i + 1) * lineHeight);
                                    }
                                }
                            }};
    const bench::Outcome& o = bench::compare(title, ours, plain);
    std::printf("  per page: ours %.2f ms, baseline %.2f ms\n\n", o.ours.wallMs().median / pages, o.plain.wallMs().median / pages);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform when constructed; a platform chosen by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    // Settings and layout files of this run only.
    QTemporaryDir home;
    // Set before any window is made, so that none works with the user's own files.
    paths::setRootOverride(home.path());
    // Boxes answered at once (none is expected).
    msg::setPresenter(&testsupport::presenter());
    // Typed estimates get codes starting with 250314 only under this date; with another, the
    // clean-up in typeCase would not find them.
    setTodayForTests(QDate(2025, 3, 14));
    BenchServer server;
    // The order matters: connect() opens the schema that prepare() creates, and neither can work
    // without the running server.
    if (!server.ok() || !prepare() || !connect()) {
        fprintf(stderr, "benchmark server could not be prepared\n");
        return 1;
    }
    masterdata::RegisterMasterDataWindows();
    estimates::RegisterEstimateWindows();
    {
        // The inner block ends the plain connection before DBClose() and before the server,
        // declared further up, is destroyed.
        bench::PlainConnection plain(QStringLiteral("bench"));
        if (!plain.ok()) return 1;
        g_plain = &plain;
        // Runs before typeCase, which leaves user 01's estimate of 14 March behind between its
        // clean-ups; one more estimate in the list would break the exact count of 100,003.
        pickListCase();
        openCases();
        typeCase();
        printCase(200);
        printCase(1000);
        bench::summary();
        g_plain = nullptr;
    }
    DBClose();
    return 0;
}
