// The list windows users open, made, shown and painted as the main window
// opens them, against the arena anchor (ArenaModel.h): a plain QTableView
// over a minimal model that keeps every value of the result in one place
// (texts in one UTF-16 array, numbers as exact integers), fed by Connector/C,
// showing the same columns in a view of the same size (the widths and row
// height of our grid). Painting is the event loop's on both sides: a run
// ends when the filled list has been painted (checked).
//
// Inside the clock:
//   customer list (FrmCust_admin, 100,000 and 1,000,000 customers) and
//   product list (FrmProd_admin, 100,000 products of the first class):
//     ours:   the main window's menu command (its rights check), the window
//             made (its count queries, its layout file), shown, its list
//             queried and filled when it has opened, painted;
//     anchor: the model and view made, the window's list statement (the very
//             text ours sent) streamed in, the view shown and painted.
//   statement list (FrmSlip_sale, a year of 100,000 statements):
//     ours:   "조회 F5" clicked on the open window with the year as period
//             (the list queried, filled with its "[합 계]" row, a new
//             statement started), painted;
//     anchor: the same statement into the model of the shown view (dates
//             repeated shown blank, the total summed while fetching),
//             painted.
//   header-click sort (the customer list's "주소", a column the server did
//   not order by, 100,000 rows), both from the list in the server's order:
//     ours:   a click on the column's header, painted;
//     anchor: a click on the header of its view, the model sorting itself (a
//             permutation ordered as our grid orders), painted; both sides'
//             orders are checked equal.
// Outside the clock: closing the window (ours) or deleting the view and model
// (anchor); for the sort, the list restored to the server's order.
//
// Every case is measured warm, in turns, as a user's second opening is (heap
// peak: BenchHeap.h), and the openings also in a fresh process each, as the
// first opening after logging in (BenchFresh.h). Where the server's own work
// weighs, the statements ours sent are timed on the server alone (sent again
// through Connector/C, the result read and thrown away), and the customer
// list's statement also with another order and with an index.
// Goals (100,000 rows, against the anchor): CPU <= 1.5x, wall <= 1.3x, peak
// <= 1.3x; ours 1,000,000 / 100,000 <= 10.5 (in CPU and in wall time, each
// judged); the sort <= 1.5x; the year's statement list CPU <= 1.5x.
// Starts a throwaway server of its own.
//   build/bench/bench_listwindows [words of the cases to run] [--reps=N]
#include "ArenaModel.h"
#include "BenchCompare.h"
#include "BenchFresh.h"
#include "BenchPaint.h"
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "BenchSession.h"
#include "PlainFetch.h"

#include "controls/ZRTerm.h"
#include "core/AppState.h"
#include "core/db/cMySQL.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Paths.h"
#include "shell/MainHooks.h"
#include "shell/frmMain.h"
#include "statements/FrmSlip_sale.h"
#include "statements/StatementsWindows.h"

#include <QApplication>
#include <QDate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kLargeRows = 1000000;
constexpr int kStatementCustomers = 300;
constexpr int kLinesPerStatement = 3;

const QString kDb = QStringLiteral("bench_lw");          // 100,000 customers, products and statements
const QString kLargeDb = QStringLiteral("bench_lw1m");   // 1,000,000 customers

QuietPresenter g_presenter;

QString u(const char* s) { return QString::fromUtf8(s); }


// ---- the data --------------------------------------------------------------------

bool makeData()
{
    const bool large = bench::selected(QStringLiteral("1,000,000"));
    if (!BenchServer::freshSchema(kDb) || (large && !BenchServer::freshSchema(kLargeDb))) return false;
    cMySQL db;
    if (!db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), kDb, 3306, QString(), 0, true)) return false;
    // Customers of office 1 on the sales side: names and addresses of mixed
    // Korean and ASCII, some with e-mail, business type and item.
    if (!BenchServer::insertRows(
            db, QStringLiteral("customer (code, ocode, part, compname, compalias, ceoname, telno1, compsn, addr1, addr2, bigo, email, status, item)"),
            kRows, [](int r) {
                const QStringList v = {QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0')),
                                       BenchServer::word(r, 0),
                                       BenchServer::word(r, 1),
                                       QStringLiteral("홍길동%1").arg(r % 100),
                                       QStringLiteral("02-123-%1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                                       QStringLiteral("123-45-%1").arg(r % 100000, 5, 10, QLatin1Char('0')),
                                       BenchServer::word(r, 5),
                                       QStringLiteral("%1번지").arg(r % 1000),
                                       BenchServer::word(r, 7),
                                       r % 3 == 0 ? QStringLiteral("user%1@example.com").arg(r) : QString(),
                                       r % 2 == 0 ? u("도소매") : QString(),
                                       r % 2 == 0 ? u("전자부품") : QString()};
                QString row = QLatin1Char('\'') + v[0] + QStringLiteral("', 1, 1");
                for (int i = 1; i < v.size(); ++i) row += QStringLiteral(", '") + v[i] + QLatin1Char('\'');
                return row;
            }))
        return false;
    // 100,000 products in the class a fresh database has (the first the
    // window lists), each with its prices in office 1.
    if (!BenchServer::insertRows(db, QStringLiteral("product_m (code, code2, name, norm, classcode, unit, bigo, color)"), kRows, [](int r) {
            return QStringLiteral("'%1', 'M%2', '%3', '%4', '0001', 'EA', '%5', %6")
                .arg(r + 1, 6, 10, QLatin1Char('0'))
                .arg(r % 100000)
                .arg(BenchServer::word(r, 4), BenchServer::word(r, 2), r % 4 == 0 ? BenchServer::word(r, 6) : QString())
                .arg(r % 5 == 0 ? 255 * (r % 7) : 16777215);
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("product_d (pcode, ocode, buyprice, saleprice)"), kRows, [](int r) {
            return QStringLiteral("'%1', 1, %2, %3").arg(r + 1, 6, 10, QLatin1Char('0')).arg((r % 997) * 100 + 500).arg((r % 997) * 130 + 700);
        }))
        return false;
    // A year of statements of 300 customers, three lines each.
    if (!BenchServer::insertRows(db, QStringLiteral("sale_m (code, ocode, ccode, dealdate)"), kRows, [](int i) {
            return QStringLiteral("'%1', 1, '%2', '%3'")
                .arg(bench::yearCode(i, kRows))
                .arg(i * 7 % kStatementCustomers + 1, 6, 10, QLatin1Char('0'))
                .arg(bench::yearDate(i, kRows));
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("sale_d (code, seq, pname, unit, qnt, price, amount, tax)"), kRows * kLinesPerStatement,
                                 [](int r) { return bench::yearLine(r, kLinesPerStatement, kRows); }))
        return false;
    // A million customers: ten copies of the hundred thousand under codes of
    // their own (only when that case runs), on a server whose buffer pool
    // holds them (1 GB, as a server keeping a million customers would have;
    // the tests' 64 MB would make every list a read from disk).
    if (large) {
        db.query(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 1073741824"));
        if (db.err_no()) return false;
    }
    for (int k = 0; large && k < 10; ++k) {
        db.query(QStringLiteral("INSERT INTO %1.customer (code, ocode, part, compname, compalias, ceoname, telno1, compsn, addr1, addr2, "
                                "bigo, email, status, item) SELECT LPAD(CAST(code AS UNSIGNED) - 1 + %2, 6, '0'), ocode, part, "
                                "compname, compalias, ceoname, telno1, compsn, addr1, addr2, bigo, email, status, item FROM %3.customer")
                     .arg(kLargeDb)
                     .arg(k * kRows)
                     .arg(kDb));
        if (db.err_no()) return false;
    }
    return true;
}

// ---- the program around the windows ------------------------------------------------

// The main window as a user has it after logging in.
std::unique_ptr<shell::frmMain> openMain()
{
    auto m = std::make_unique<shell::frmMain>();
    m->resize(1400, 960);
    m->show();
    QApplication::processEvents();
    return m;
}

using bench::logIn;
using bench::paintNow;
using bench::serverMs;

// Runs the event loop until `done` holds (the list filled), then once more
// for what the fill scheduled (paintNow). A window that would wait for a user
// (a modal one), or a list that does not fill within a minute, fails the
// benchmark.
template <class Done> void waitFor(Done done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "a modal window opened: %s\n", m->metaObject()->className());
            BENCH_FAIL();
        }
    });
    modal.start(200);
    while (!done()) {
        if (!guard.isActive()) {
            std::fprintf(stderr, "the list did not fill\n");
            BENCH_FAIL();
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    paintNow();
}

void closeAllBut(shell::frmMain& main)
{
    main.UnloadFormsExcept(QStringLiteral("frmMain"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using bench::layOut;

// The statement list's columns as the anchor shows them: the date (a repeat
// shown blank), the customer, the count and the total.
std::vector<bench::ArenaModel::Shown> statementShown()
{
    bench::ArenaModel::Shown date{1, u("일자")}, cnt{3, u("건수")}, total{4, u("합계액")};
    date.blankRepeats = true;
    cnt.decimals = 0;
    total.decimals = g_nDecPrice;
    return {date, {2, u("거래처명")}, cnt, total};
}

// ---- a list window case -------------------------------------------------------------

struct ListCase {
    QString title;
    QString database;
    int rows = 0;
    QString menuItem;
    QString window;
    std::function<SpreadView*(QWidget*)> grid;
    std::vector<bench::ArenaModel::Shown> shown;
    int redField = -1;
    // Filled in by a first, untimed opening: the list statement ours sent,
    // every statement it sent, the grid view's size, row height and column widths.
    QString listSql;
    QStringList sent;
    QSize viewSize;
    int rowHeight = 0;
    std::vector<int> widths;
};

bool isListStatement(const QString& sql, const ListCase& c)
{
    return sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String(" ORDER BY "))
        && (c.window == QLatin1String("FrmCust_admin") ? sql.contains(QLatin1String("FROM customer c"))
                                                         : sql.contains(QLatin1String("FROM product_m p")));
}

// Ours: the window opened through the main window's menu, to its first paint.
struct OursOpen {
    ListCase* c;
    shell::frmMain* main;
    QWidget* w = nullptr;
    void run()
    {
        main->RunMenuItem(c->menuItem);
        w = main->loadedWindow(c->window);
        if (!w) BENCH_FAIL();
        SpreadView* g = c->grid(w);
        waitFor([&] { return g->spread().maxRows() == c->rows; });
    }
    void finish()
    {
        if (!w || c->grid(w)->spread().maxRows() != c->rows) BENCH_FAIL();
        closeAllBut(*main);
        w = nullptr;
    }
};

// An anchor's list view as the window's list looks: alternating rows in the
// grid's colour, the model set, laid out as the grid is.
void setUpListView(QTableView& view, bench::ArenaModel& model, const ListCase& c)
{
    view.setAlternatingRowColors(true);
    QPalette pal = view.palette();
    pal.setColor(QPalette::AlternateBase, QColor(243, 249, 251));
    view.setPalette(pal);
    view.setModel(&model);
    layOut(view, c.viewSize, c.rowHeight, c.widths);
}

// The anchor: its model and view made, the statement streamed in, shown, painted.
struct AnchorOpen {
    ListCase* c;
    bench::PlainConnection* conn;
    QString totalLabel;
    QByteArray sql;
    std::unique_ptr<QTableView> view;
    std::unique_ptr<bench::ArenaModel> model;
    void run()
    {
        model = std::make_unique<bench::ArenaModel>(c->shown);
        model->setRedRowField(c->redField);
        if (!totalLabel.isEmpty()) model->setTotalRow(totalLabel);
        view = std::make_unique<QTableView>();
        setUpListView(*view, *model, *c);
        if (!model->fetch(conn->get(), sql) || model->rows() != c->rows) BENCH_FAIL();
        view->show();
        paintNow();
    }
    void finish()
    {
        view.reset();
        model.reset();
        QApplication::processEvents();
    }
};

bench::Side oursSide(OursOpen& o)
{
    return {QStringLiteral("ours (the window)"), [&o] { o.run(); }, {}, [&o] { o.finish(); }};
}

bench::Side anchorSide(AnchorOpen& a)
{
    return {QStringLiteral("anchor (arena + QTableView)"), [&a] { a.run(); }, {}, [&a] { a.finish(); }};
}

// The first, untimed opening: what ours sends and how its grid is laid out.
void learn(ListCase& c, shell::frmMain& main)
{
    StatementRecorder rec;
    OursOpen o{&c, &main};
    o.run();
    SpreadView* g = c.grid(o.w);
    c.viewSize = g->size();
    c.rowHeight = g->verticalHeader()->defaultSectionSize();
    c.widths.clear();
    const Spread& sp = g->spread();
    for (int col = 1; col <= sp.maxCols(); ++col)
        if (!g->isColumnHidden(col - 1)) c.widths.push_back(g->columnWidth(col - 1));
    if (c.widths.size() != c.shown.size()) BENCH_FAIL();
    o.finish();
    c.sent = rec.statements();
    for (const QString& s : c.sent)
        if (isListStatement(s, c)) c.listSql = s;
    if (c.listSql.isEmpty()) BENCH_FAIL();
}

ListCase customerCase(int rows)
{
    ListCase c;
    c.title = QStringLiteral("customer list open, %1 customers").arg(rows == kRows ? QStringLiteral("100,000") : QStringLiteral("1,000,000"));
    c.database = rows == kRows ? kDb : kLargeDb;
    c.rows = rows;
    c.menuItem = QStringLiteral("mnuBuyer");
    c.window = QStringLiteral("FrmCust_admin");
    c.grid = [](QWidget* w) { return static_cast<masterdata::FrmCust_admin*>(w)->listView(); };
    // The statement's fields: compname 0, compalias 1, ceoname 2, telno1 3,
    // compsn 4, addr1 5, addr2 6, bigo 7, code 8, fax 9, hpno 10, email 11,
    // taxmode 12, zipcode 13, loginid 14, status 15, item 16, hidden 17.
    c.shown = {{8, u("코드")},          {1, u("약칭")}, {2, u("성명")}, {3, u("전화번호")}, {11, u("E-Mail")}, {4, u("사업.주민번호")},
               {15, u("업태")},         {16, u("종목")}, {5, u("주소")}, {6, u("번지")},     {7, u("메모")}};
    c.redField = 17;
    return c;
}

ListCase productCase()
{
    ListCase c;
    c.title = QStringLiteral("product list open, 100,000 products");
    c.database = kDb;
    c.rows = kRows;
    c.menuItem = QStringLiteral("mnuProduct");
    c.window = QStringLiteral("FrmProd_admin");
    c.grid = [](QWidget* w) { return static_cast<masterdata::FrmProd_admin*>(w)->listView(); };
    // classcode 0, cname 1, code 2, pname 3, norm 4, buyprice 5, saleprice 6,
    // bigo 7, code2 8, color 9; the class columns are hidden while one class is listed.
    bench::ArenaModel::Shown colour{9, u("색상")};
    colour.colourMark = true;
    bench::ArenaModel::Shown buy{5, u("매입가")}, sale{6, u("매출가")};
    buy.decimals = sale.decimals = g_nDecPrice;
    c.shown = {{2, u("코드")}, {8, u("관리코드")}, {3, u("상품명")}, {4, u("규격")}, colour, buy, sale, {7, u("비고")}};
    return c;
}

// ---- the cases ------------------------------------------------------------------------

bench::PlainConnection* g_conn = nullptr;

// Where the time goes: the list statement read alone on both sides, no
// window, grid or view (ours: the program's connection into a record set;
// the anchor: its connection into a new arena); then the anchor again on a
// connection with the read and write time-outs ours has.
void readAlone(const QString& title, const QString& database, const QString& listSql, int rows,
               const std::vector<bench::ArenaModel::Shown>& shown)
{
    RecordsetPtr rs;
    std::unique_ptr<bench::ArenaModel> model;
    const QByteArray sql = cp949::encode(listSql);
    const bench::Side readOurs{QStringLiteral("ours (GetRecordset)"), [&] {
                                   if (GetRecordset(rs, listSql) < 0 || !rs || rs->RecordCount() != rows) BENCH_FAIL();
                               },
                               {}, [&] { CloseRecordset(rs); }};
    const bench::Side readAnchor{QStringLiteral("anchor (its fetch)"),
                                 [&] {
                                     if (!model->fetch(g_conn->get(), sql) || model->rows() != rows) BENCH_FAIL();
                                 },
                                 [&] { model = std::make_unique<bench::ArenaModel>(shown); }, [&] { model.reset(); }};
    bench::compare(title + QStringLiteral(": the list statement read alone"), readOurs, readAnchor, {}, true);
    // The same, the anchor's connection waiting at most as long as ours does
    // (a read time-out: every read of the socket polls first).
    bench::PlainConnection timed(database, 30);
    if (!timed.ok()) BENCH_FAIL();
    const bench::Side readTimed{QStringLiteral("anchor (read time-out)"),
                                [&] {
                                    if (!model->fetch(timed.get(), sql) || model->rows() != rows) BENCH_FAIL();
                                },
                                [&] { model = std::make_unique<bench::ArenaModel>(shown); }, [&] { model.reset(); }};
    bench::compare(title + QStringLiteral(": read alone, the anchor with a read time-out"), readOurs, readTimed, {}, true);
}

void openCase(ListCase& c, shell::frmMain& main, bench::Goal goal)
{
    learn(c, main);
    OursOpen ours{&c, &main};
    AnchorOpen anchor{&c, g_conn, QString(), cp949::encode(c.listSql)};
    bench::compare(c.title, oursSide(ours), anchorSide(anchor), goal, true);
    std::printf("  the server's own time for the statements ours sent: %.1f ms (the list statement alone %.1f ms)\n\n",
                serverMs(*g_conn, c.sent), serverMs(*g_conn, {c.listSql}));
    readAlone(c.title, c.database, c.listSql, c.rows, c.shown);
}

// The customer list's statement on the server alone, as sent and in other
// orders, and with the short name as an indexed VARCHAR.
void customerOrderCosts(const ListCase& c)
{
    const QString sql = c.listSql;
    const QString head = sql.left(sql.indexOf(QLatin1String(" ORDER BY ")));
    g_conn->execute(QStringLiteral("DROP TABLE IF EXISTS customer_ix"));
    g_conn->execute(QStringLiteral("CREATE TABLE customer_ix LIKE customer"));
    g_conn->execute(QStringLiteral("ALTER TABLE customer_ix MODIFY compalias VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '', "
                                   "ADD KEY ix_list_order (ocode, hidden, part, compalias, compname, code)"));
    g_conn->execute(QStringLiteral("INSERT INTO customer_ix SELECT * FROM customer"));
    g_conn->execute(QStringLiteral("ANALYZE TABLE customer_ix"));
    QString indexed = sql;
    indexed.replace(QLatin1String("FROM customer c"), QLatin1String("FROM customer_ix c"));
    std::printf("== the customer list's statement on the server alone (100,000 rows, median of five)\n");
    std::printf("  as the window sends it (ORDER BY c.compalias, c.compname, c.code; compalias is TEXT): %7.1f ms\n",
                serverMs(*g_conn, {sql}));
    std::printf("  ORDER BY c.code (the primary key):                                                %7.1f ms\n",
                serverMs(*g_conn, {head + QStringLiteral(" ORDER BY c.code")}));
    std::printf("  no ORDER BY:                                                                      %7.1f ms\n", serverMs(*g_conn, {head}));
    std::printf("  the same order, compalias a VARCHAR(100) with an index (ocode, hidden, part, order):%6.1f ms\n\n",
                serverMs(*g_conn, {indexed}));
    g_conn->execute(QStringLiteral("DROP TABLE customer_ix"));
}

// The sort on a header click, of a column the server did not order the list
// by ("주소"), both sides from the list in the server's order to the view
// painted in the new order. Ours: a click on the open window's header. The
// anchor: a click on the header of its view, the model sorting itself (a
// permutation of its rows, ordered as our grid orders). Both must give the
// same order of the customers (their codes, row by row).
void sortCase(ListCase& c, shell::frmMain& main)
{
    const int gridColumn = 10;   // "주소" in the grid (column 2, the full name, hidden)
    const int shownColumn = 8;   // "주소" among the anchor's shown columns
    const int codeField = c.shown[0].field;
    main.RunMenuItem(c.menuItem);
    auto* w = static_cast<masterdata::FrmCust_admin*>(main.loadedWindow(c.window));
    if (!w) BENCH_FAIL();
    SpreadView* g = c.grid(w);
    Spread& sp = g->spread();
    waitFor([&] { return sp.maxRows() == c.rows; });
    if (sp.text(gridColumn, 0) != c.shown[std::size_t(shownColumn)].caption || sp.text(1, 0) != c.shown[0].caption) BENCH_FAIL();
    auto clickHeader = [](QHeaderView* h, int logical) {
        const int x = h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
    };
    // The order of the customers after a run; every run on both sides must
    // give the first one's, sorted by the column and unlike the server's.
    QStringList reference, serverOrder;
    for (int r = 1; r <= c.rows; ++r) serverOrder << sp.text(1, r);
    auto sameOrder = [&](const QStringList& codes) {
        if (reference.isEmpty()) {
            if (codes == serverOrder) BENCH_FAIL();
            reference = codes;
        }
        if (codes != reference) {
            std::fprintf(stderr, "the two sides sorted the customers differently\n");
            BENCH_FAIL();
        }
    };
    const bench::Side ours{QStringLiteral("ours (header click)"),
                           [&] {
                               clickHeader(g->horizontalHeader(), gridColumn - 1);
                               paintNow();
                           },
                           [&] {
                               // The server's order again, as after F5, and the
                               // next click on the column ascending again (the
                               // grid alternates on the column it sorted last).
                               sp.userSort(1);
                               w->RefreshList();
                               QApplication::processEvents();
                           },
                           [&] {
                               QStringList codes;
                               for (int r = 1; r <= c.rows; ++r) {
                                   if (r > 1 && sp.text(gridColumn, r - 1).compare(sp.text(gridColumn, r)) > 0) BENCH_FAIL();
                                   codes << sp.text(1, r);
                               }
                               sameOrder(codes);
                           }};
    bench::ArenaModel model(c.shown);
    model.setRedRowField(c.redField);
    if (!model.fetch(g_conn->get(), cp949::encode(c.listSql)) || model.rows() != c.rows) BENCH_FAIL();
    QTableView view;
    setUpListView(view, model, c);
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);
    view.show();
    QApplication::processEvents();
    const bench::Side anchor{QStringLiteral("anchor (model sorts itself)"),
                             [&] {
                                 clickHeader(view.horizontalHeader(), shownColumn);
                                 paintNow();
                             },
                             [&] {
                                 // No sort column: the model back in the fetched order.
                                 view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
                                 QApplication::processEvents();
                                 if (model.sourceRow(0) != 0 || model.sourceRow(c.rows - 1) != c.rows - 1) BENCH_FAIL();
                             },
                             [&] {
                                 QStringList codes;
                                 for (int r = 0; r < c.rows; ++r) codes << model.text(model.sourceRow(r), codeField).toString();
                                 sameOrder(codes);
                             }};
    bench::compare(QStringLiteral("header-click sort of a column the server did not order, 100,000 customers"), ours, anchor,
                   {1.5, 0, 0}, true);
    closeAllBut(main);
}

// The year's statement list: "조회 F5" on the open statement window.
struct StatementList {
    shell::frmMain* main;
    statements::FrmSlip_sale* w = nullptr;
    QString sql;
    QSize viewSize;
    int rowHeight = 0;
    std::vector<int> widths;

    void open()
    {
        main->RunMenuItem(QStringLiteral("mnuSpecification"));
        w = qobject_cast<statements::FrmSlip_sale*>(main->loadedWindow(QStringLiteral("FrmSlip_sale")));
        if (!w) BENCH_FAIL();
        QApplication::processEvents();
        w->htDate->SetText1(QStringLiteral("2023-01-01"));
        w->htDate->SetText2(QStringLiteral("2023-12-31"));
    }
    void query()
    {
        w->btnQuery->click();
        waitFor([&] { return w->list().maxRows() == kRows + 1; });
    }
    void learn()
    {
        StatementRecorder rec;
        query();
        for (const QString& s : rec.statements())
            if (s.contains(QLatin1String("FROM sale_m AS m"))) sql = s;
        if (sql.isEmpty()) BENCH_FAIL();
        viewSize = w->spMast->size();
        rowHeight = w->spMast->verticalHeader()->defaultSectionSize();
        widths.clear();
        for (int col = 0; col < 4; ++col) widths.push_back(w->spMast->columnWidth(col));
    }
};

void statementCase(shell::frmMain& main)
{
    StatementList s{&main};
    s.open();
    s.learn();
    const bench::Side ours{QStringLiteral("ours (조회 F5)"), [&] { s.query(); }, {}, [&] {
                               if (s.w->list().maxRows() != kRows + 1) BENCH_FAIL();
                           }};
    bench::ArenaModel model(statementShown());
    model.setTotalRow(u("[합 계]"));
    QTableView view;
    view.setAlternatingRowColors(true);
    view.setModel(&model);
    layOut(view, s.viewSize, s.rowHeight, s.widths);
    view.show();
    QApplication::processEvents();
    const QByteArray sql = cp949::encode(s.sql);
    const bench::Side anchor{QStringLiteral("anchor (arena + QTableView)"), [&] {
                                 if (!model.fetch(g_conn->get(), sql) || model.rows() != kRows) BENCH_FAIL();
                                 paintNow();
                             }};
    bench::compare(QStringLiteral("the year's statement list, 100,000 statements"), ours, anchor, {0, 1.5, 0}, true);
    std::printf("  the server's own time for the list statement: %.1f ms\n\n", serverMs(*g_conn, {s.sql}));
    readAlone(QStringLiteral("the year's statement list"), kDb, s.sql, kRows, statementShown());
    closeAllBut(main);
}

// ---- a first opening, in a fresh process (the child's side) -----------------------------

int freshChild(const bench::fresh::Request& r)
{
    const bool customers1m = r.caseName == QLatin1String("customers1m");
    const QString database = customers1m ? kLargeDb : kDb;
    if (!logIn(database)) return 1;
    bench::PlainConnection conn(database);
    if (!conn.ok()) return 1;
    std::unique_ptr<shell::frmMain> main;
    std::unique_ptr<QMainWindow> plainMain;
    // The session as a user has it: the main window open.
    if (r.side == QLatin1String("ours")) main = openMain();
    else {
        plainMain = std::make_unique<QMainWindow>();
        plainMain->resize(1400, 960);
        plainMain->show();
        QApplication::processEvents();
    }
    // What to open comes from an untimed opening in the parent, handed over in the environment.
    ListCase c = r.caseName == QLatin1String("products") ? productCase() : customerCase(customers1m ? kLargeRows : kRows);
    c.listSql = qEnvironmentVariable("BENCH_LIST_SQL");
    c.viewSize = QSize(qEnvironmentVariableIntValue("BENCH_VIEW_W"), qEnvironmentVariableIntValue("BENCH_VIEW_H"));
    c.rowHeight = qEnvironmentVariableIntValue("BENCH_ROW_H");
    for (const QString& w : qEnvironmentVariable("BENCH_WIDTHS").split(QLatin1Char(','), Qt::SkipEmptyParts)) c.widths.push_back(w.toInt());
    bench::fresh::ChildClock clock;
    if (r.caseName == QLatin1String("statements")) {
        if (main) {
            StatementList s{main.get()};
            s.open();
            clock.start();
            s.query();
            clock.stop();
        } else {
            bench::ArenaModel model(statementShown());
            model.setTotalRow(u("[합 계]"));
            QTableView view;
            view.setAlternatingRowColors(true);
            view.setModel(&model);
            layOut(view, c.viewSize, c.rowHeight, c.widths);
            view.show();
            QApplication::processEvents();
            clock.start();
            if (!model.fetch(conn.get(), cp949::encode(c.listSql)) || model.rows() != kRows) return 1;
            paintNow();
            clock.stop();
        }
    } else if (main) {
        OursOpen o{&c, main.get()};
        clock.start();
        o.run();
        clock.stop();
    } else {
        AnchorOpen a{&c, &conn, QString(), cp949::encode(c.listSql)};
        clock.start();
        a.run();
        clock.stop();
    }
    clock.report();
    return 0;
}

// The parent's side: hands the child what the untimed opening learnt.
void freshCase(const QString& title, const QString& caseName, const QString& sql, QSize size, int rowHeight,
               const std::vector<int>& widths, bench::Goal goal)
{
    QStringList w;
    for (int x : widths) w << QString::number(x);
    qputenv("BENCH_LIST_SQL", sql.toUtf8());
    qputenv("BENCH_VIEW_W", QByteArray::number(size.width()));
    qputenv("BENCH_VIEW_H", QByteArray::number(size.height()));
    qputenv("BENCH_ROW_H", QByteArray::number(rowHeight));
    qputenv("BENCH_WIDTHS", w.join(QLatin1Char(',')).toUtf8());
    bench::fresh::compare(title, caseName, BenchServer::socketPath(), goal);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    bench::watchPaints(app);
    msg::setPresenter(&g_presenter);
    masterdata::RegisterMasterDataWindows();
    statements::RegisterStatementsWindows();
    // A fresh process works in its parent's folder: the layout files the
    // parent's openings saved are there, as a user's are.
    QTemporaryDir home;
    const bench::fresh::Request child = bench::fresh::request(argc, argv);
    paths::setRootOverride(child.caseName.isEmpty() ? home.path() : qEnvironmentVariable("BENCH_HOME"));
    qputenv("BENCH_HOME", home.path().toUtf8());
    if (!child.caseName.isEmpty()) {
        BenchServer::useSocket(child.socket);
        const int rc = freshChild(child);
        DBClose();
        return rc;
    }

    BenchServer server;
    if (!server.ok() || !makeData() || !logIn(kDb)) return 1;
    const bench::Goal goal{1.3, 1.5, 1.3};
    {
        bench::PlainConnection conn(kDb);
        if (!conn.ok()) return 1;
        g_conn = &conn;
        std::unique_ptr<shell::frmMain> main = openMain();

        ListCase customers = customerCase(kRows);
        if (bench::selected(customers.title)) {
            openCase(customers, *main, goal);
            customerOrderCosts(customers);
            freshCase(QStringLiteral("customer list, first opening in a fresh process, 100,000"), QStringLiteral("customers"),
                      customers.listSql, customers.viewSize, customers.rowHeight, customers.widths, goal);
        }
        if (bench::selected(QStringLiteral("header-click sort"))) {
            if (customers.listSql.isEmpty()) learn(customers, *main);
            sortCase(customers, *main);
        }
        ListCase products = productCase();
        if (bench::selected(products.title)) {
            openCase(products, *main, goal);
            freshCase(QStringLiteral("product list, first opening in a fresh process, 100,000"), QStringLiteral("products"),
                      products.listSql, products.viewSize, products.rowHeight, products.widths, goal);
        }
        if (bench::selected(QStringLiteral("statement list"))) {
            statementCase(*main);
            StatementList s{main.get()};
            s.open();
            s.learn();
            closeAllBut(*main);
            freshCase(QStringLiteral("the year's statement list, first query in a fresh process"), QStringLiteral("statements"), s.sql,
                      s.viewSize, s.rowHeight, s.widths, {0, 1.5, 0});
        }
        if (bench::selected(QStringLiteral("1,000,000"))) {
            main.reset();
            g_conn = nullptr;
            bench::PlainConnection large(kLargeDb);
            if (!large.ok() || !logIn(kLargeDb)) return 1;
            g_conn = &large;
            main = openMain();
            ListCase big = customerCase(kLargeRows);
            openCase(big, *main, {});
            // Ours at both sizes in turns, each on its own database.
            ListCase small = customers;
            OursOpen oSmall{&small, main.get()}, oBig{&big, main.get()};
            auto switchTo = [](const QString& database) {
                if (!logIn(database)) BENCH_FAIL();
            };
            const bench::Side sideSmall{QStringLiteral("ours, 100,000"), [&] { oSmall.run(); }, [&] { switchTo(kDb); },
                                        [&] { oSmall.finish(); }};
            const bench::Side sideBig{QStringLiteral("ours, 1,000,000"), [&] { oBig.run(); }, [&] { switchTo(kLargeDb); },
                                      [&] { oBig.finish(); }};
            const auto [s, l] = bench::measurePair(QStringLiteral("ours: 1,000,000 customers against 100,000 (goal: at most 10.5)"),
                                                   sideSmall, sideBig);
            // Judged on both clocks: the CPU is ours alone, the wall time what
            // the user waits for (the server's sort in it).
            const double cpuRatio = l.cpuMs().median / s.cpuMs().median, wallRatio = l.wallMs().median / s.wallMs().median;
            std::printf("linear growth: 1,000,000 / 100,000 customers (goal: at most 10.5 on each clock): cpu %.2f -> %s, wall %.2f -> %s\n\n",
                        cpuRatio, cpuRatio <= 10.5 ? "met" : "NOT MET", wallRatio, wallRatio <= 10.5 ? "met" : "NOT MET");
            std::printf("  the server's own time for the 1,000,000 list statement: %.1f ms\n\n", serverMs(large, {big.listSql}));
            freshCase(QStringLiteral("customer list, first opening in a fresh process, 1,000,000"), QStringLiteral("customers1m"),
                      big.listSql, big.viewSize, big.rowHeight, big.widths, {});
            main.reset();
            g_conn = nullptr;
        }
        main.reset();
        g_conn = nullptr;
        bench::summary();
    }
    DBClose();
    return 0;
}
