// The sales report and the invoice graph at the sizes of a busy office: a
// year (2023) of 100,000 statements with 300,000 lines for 300 customers, and
// a year of 100,000 invoices with 200,000 lines.
//   - the year's sales report in each grouping, the fill alone, both sides
//     starting from the statement's rows fetched and decoded before the
//     clock (ours: the report's record set; the baseline: Connector/C into
//     one buffer): ours fills the report's grid (its view attached, as in the
//     window), its cells sharing the record set's texts, with the "[합 계]"
//     row and the "[소 계]" rows; the baseline fills a minimal
//     QAbstractTableModel (its QTableView attached) whose cells refer to the
//     buffer's values, with the same rows, sub-total rows and total row (the
//     texts the report adds made in the fill on both sides; goal: at most
//     1.5 times); the rows of both are compared;
//   - the same with the statement, as the window queries again, both views
//     shown in the same size and painted inside the clock: our
//     FillSaleReport against Connector/C streaming the statement
//     (mysql_use_result) into the minimal model, each row decoded and added
//     as it comes, the sub-totals and the total summed meanwhile; the rows of
//     both compared (texts and numbers); and the month's report (goal under
//     1 s);
//   - the invoice graph's query of the year's sales by day and by week: ours
//     against the same statement through Connector/C with the days gathered
//     into weeks plainly; and the query window's whole query with the graph
//     drawn, alone.
// Starts a throwaway server of its own.
//   build/bench/bench_reports [words of the cases to run] [--reps=N]
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "BenchCompare.h"
#include "BenchPaint.h"
#include "PlainFetch.h"
#include "PlainModel.h"
#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/InvoiceGraph.h"
#include "cashbook/SaleReport.h"
#include "controls/ZRTerm.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>


namespace {

constexpr int kStatements = 100000;
constexpr int kLinesPerStatement = 3;
constexpr int kCustomers = 300;
constexpr int kProducts = 60;
constexpr int kInvoices = 100000;

QuietPresenter g_presenter;

QString dateOf(int i, int count)
{
    return QDate(2023, 1, 1).addDays(qint64(i) * 365 / count).toString(QStringLiteral("yyyy-MM-dd"));
}

// The statement code of statement i: its date as yymmdd, user "00", a serial.
QString saleCode(int i)
{
    const QString d = dateOf(i, kStatements);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + QStringLiteral("00") + QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// The invoice code of invoice i: its date as yymmdd, user "01", a serial.
QString invoiceCode(int i)
{
    const QString d = dateOf(i, kInvoices);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + QStringLiteral("01") + QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

bool fillData(cMySQL& db)
{
    if (!BenchServer::insertRows(db, QStringLiteral("customer (code, compname, compalias, part)"), kCustomers, [](int r) {
            return QStringLiteral("'%1', '거래처%2', '거래%2', 1").arg(r + 1, 6, 10, QLatin1Char('0')).arg(r % 97 * 7 + r);
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("sale_m (code, ocode, ccode, dealdate)"), kStatements, [](int i) {
            return QStringLiteral("'%1', %2, '%3', '%4'")
                .arg(saleCode(i))
                .arg(i % 10 == 0 ? 2 : 1)
                .arg(i * 7 % kCustomers + 1, 6, 10, QLatin1Char('0'))
                .arg(dateOf(i, kStatements));
        }))
        return false;
    if (!BenchServer::insertRows(db, QStringLiteral("sale_d (code, seq, pname, unit, qnt, price, amount, tax)"),
                                 kStatements * kLinesPerStatement, [](int r) {
                                     const int i = r / kLinesPerStatement;
                                     const int q = r % 20 == 7 ? -(r % 5 + 1) : r % 9 + 1;
                                     const int price = (r % 37 + 1) * 1000;
                                     const long amount = long(q) * price;
                                     return QStringLiteral("'%1', %2, '상품%3', 'EA', %4, %5, %6, %7")
                                         .arg(saleCode(i))
                                         .arg(r % kLinesPerStatement + 1)
                                         .arg(r * 13 % kProducts, 2, 10, QLatin1Char('0'))
                                         .arg(q)
                                         .arg(price)
                                         .arg(amount)
                                         .arg(amount / 10);
                                 }))
        return false;
    // Invoices: two lines each, every fifth line tax-free, purchases and sales.
    if (!BenchServer::insertRows(db, QStringLiteral("taxlist_m (code, ocode, part, issuedate)"), kInvoices, [](int i) {
            return QStringLiteral("'%1', %2, %3, '%4'").arg(invoiceCode(i)).arg(i % 10 == 0 ? 2 : 1).arg(i % 4 == 0 ? 0 : 1).arg(dateOf(i, kInvoices));
        }))
        return false;
    return BenchServer::insertRows(db, QStringLiteral("taxlist_d (code, seq, amount, tax)"), kInvoices * 2, [](int r) {
        const long amount = (r % 53 + 1) * 10000L + r % 7;
        return QStringLiteral("'%1', %2, %3, %4").arg(invoiceCode(r / 2)).arg(r % 2 + 1).arg(amount).arg(r % 5 == 0 ? 0 : amount / 10);
    });
}

cashbook::SaleReportConditions periodOf(bool year, int grouping)
{
    cashbook::SaleReportConditions c;
    c.from = QStringLiteral("2023-01-01");
    c.to = year ? QStringLiteral("2023-12-31") : QStringLiteral("2023-01-31");
    c.grouping = grouping;
    return c;
}

const char* const kGroupingNames[] = {"lines", "customers", "products", "customers and products"};

// The baseline's fill of the report: the statement's rows in the report's
// ten columns, a "[소 계]" row after every group of two rows or more (the
// customer code for the lines, else the date), the "[합 계]" row last. Row by
// row (add), so that it also runs while the rows are fetched: begin, add
// every row of the result as it comes, end.
class PlainSaleFill {
public:
    PlainSaleFill(const bench::PlainResult& res, int grouping) : m_res(res), m_grouping(grouping) {}

    // All the result's rows at once.
    void fill(bench::PlainRefModel& m)
    {
        begin(m, std::size_t(m_res.rows) * 3 / 2);
        for (int r = 0; r < m_res.rows; ++r) add(m, r);
        end(m);
    }

    void begin(bench::PlainRefModel& m, std::size_t rows)
    {
        m.beginFill(&m_res, rows);
        std::fill(std::begin(m_groupSums), std::end(m_groupSums), 0);
        std::fill(std::begin(m_totalSums), std::end(m_totalSums), 0);
        m_inGroup = 0;
    }

    // Row r of the result (decoded already). The rows refer to the fetched
    // values; the fill makes only the texts the report adds.
    void add(bench::PlainRefModel& m, int r)
    {
        if (r == 0) findFields();
        const bool detail = m_grouping == cashbook::kSaleDetail;
        const int keyField = detail ? m_cust : m_date;
        auto view = [&](int f) { return f >= 0 ? m_res.value(r, f) : QStringView(); };
        auto value = [&](int f) {
            if (f >= 0) m.appendValue(r, f);
            else m.appendEmpty();
        };
        if (r > 0 && view(keyField) != (keyField >= 0 ? m_res.value(r - 1, keyField) : QStringView())) {
            if (m_inGroup > 1) subTotal(m);
            std::fill(std::begin(m_groupSums), std::end(m_groupSums), 0);
            m_inGroup = 0;
        }
        value(m_date);
        if (m_grouping == cashbook::kSaleByProduct) {
            m.appendText(QStringLiteral(" "));
            m.appendText(QStringLiteral("전체"));
        } else {
            value(m_cust);
            value(m_name);
        }
        if (m_grouping == cashbook::kSaleByCustomer) {
            const long cnt = view(m_cnt).toLong();
            if (cnt > 1) m.appendText(view(m_pname).toString() + QStringLiteral(" 외 ") + QString::number(cnt - 1) + QStringLiteral("건"));
            else value(m_pname);
            m.appendEmpty();
        } else {
            value(m_pname);
            value(m_unit);
        }
        value(m_qty);
        if (detail) value(m_price);
        else m.appendEmpty();
        const int numbers[4] = {m_qty, m_amount, m_tax, m_total};
        value(m_amount);
        value(m_tax);
        value(m_total);
        for (int k = 0; k < 4; ++k) {
            const qint64 u = bench::PlainUnits(view(numbers[k]));
            m_groupSums[k] += u;
            m_totalSums[k] += u;
        }
        m.endRow();
        ++m_inGroup;
    }

    void end(bench::PlainRefModel& m)
    {
        if (m_inGroup > 1) subTotal(m);
        sumRow(m, 0, QStringLiteral("[합 계]"), m_totalSums, bench::PlainTableModel::Total);
        m.endFill();
    }

private:
    // The columns of the result, by name (known once the statement answered).
    void findFields()
    {
        auto at = [&](const char* a, const char* b = nullptr) {
            const int i = int(m_res.names.indexOf(QString::fromLatin1(a)));
            return i >= 0 || !b ? i : int(m_res.names.indexOf(QString::fromLatin1(b)));
        };
        m_date = at("dealdate");
        m_cust = at("ccode");
        m_name = at("compname");
        m_pname = at("pname");
        m_unit = at("unit");
        m_qty = at("qnt", "sumqnt");
        m_price = at("price");
        m_amount = at("amount", "sumamt");
        m_tax = at("tax", "sumtax");
        m_total = at("total", "sumtot");
        m_cnt = at("cnt");
    }

    void subTotal(bench::PlainRefModel& m) const
    {
        sumRow(m, m_grouping == cashbook::kSaleDetail ? 3 : 2, QStringLiteral("[소 계]"), m_groupSums, bench::PlainTableModel::SubTotal);
    }

    // A row of sums: the label, the quantity and the three amounts.
    static void sumRow(bench::PlainRefModel& m, int labelCol, const QString& label, const qint64* sums, bench::PlainTableModel::RowKind kind)
    {
        for (int c = 0; c < 10; ++c) {
            if (c == labelCol) m.appendText(label);
            else if (c == 5 || c >= 7) m.appendText(bench::PlainUnitsText(sums[c == 5 ? 0 : c - 6]));
            else m.appendEmpty();
        }
        m.endRow(kind);
    }

    const bench::PlainResult& m_res;
    int m_grouping;
    int m_date = -1, m_cust = -1, m_name = -1, m_pname = -1, m_unit = -1, m_qty = -1, m_price = -1, m_amount = -1, m_tax = -1,
        m_total = -1, m_cnt = -1;
    qint64 m_groupSums[4] = {0, 0, 0, 0}, m_totalSums[4] = {0, 0, 0, 0};
    int m_inGroup = 0;
};

std::unique_ptr<bench::PlainRefModel> plainModel()
{
    auto m = std::make_unique<bench::PlainRefModel>(10);
    for (int c : {5, 6, 7, 8, 9}) m->setNumberColumn(c, 0);
    return m;
}

bench::PlainConnection* g_plain = nullptr;

// The same rows on both sides: every row's texts, and its numbers (ours the
// cells' values, the total row's formulas computed) in thousandths.
void checkSameRows(const spread::Spread& sp, const bench::PlainRefModel& m)
{
    if (sp.maxRows() != m.rows()) {
        std::fprintf(stderr, "rows: ours %d, baseline %d\n", sp.maxRows(), m.rows());
        BENCH_FAIL();
    }
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < cashbook::SaleColCount; ++c) {
            const int col = c + 1, row = r + 1;
            const bool number = col >= cashbook::SaleQty;
            const bool same = number ? std::llround(sp.value(col, row) * 1000) == bench::PlainUnits(m.at(r, c))
                                     : sp.text(col, row) == m.at(r, c);
            if (!same) {
                std::fprintf(stderr, "row %d, column %d: ours \"%s\", baseline \"%s\"\n", row, col, sp.text(col, row).toUtf8().constData(),
                             m.at(r, c).toString().toUtf8().constData());
                BENCH_FAIL();
            }
        }
}

// The year's report with its statement, as the window queries again: both
// views shown in the same size (the baseline's laid out as our grid: its
// column widths, row height, the customer code hidden, no row headers) before
// the clock. Inside the clock, ours: the grid emptied, FillSaleReport (the
// statement into a record set, the fill with "[합 계]" and "[소 계]"),
// painted; the baseline: its rows dropped, the statement streamed through
// Connector/C (mysql_use_result), each row decoded and added to the model as
// it comes with the sub-totals and the total summed meanwhile, painted (its
// buffers kept from the run before, as a window's model refilled keeps them).
// The rows of both are compared after the runs.
void statementAndFill(const QString& title, const cashbook::SaleReportConditions& c, int grouping)
{
    const QSize size(1200, 700);
    SpreadView view;
    spread::Spread& sp = view.spread();
    cashbook::InitSaleReportSheet(sp);
    view.resize(size);
    view.show();
    QApplication::processEvents();
    std::vector<int> widths;
    for (int col = 0; col < cashbook::SaleColCount; ++col) widths.push_back(view.columnWidth(col));
    const std::unique_ptr<bench::PlainRefModel> model = plainModel();
    QTableView table;
    table.setModel(model.get());
    bench::layOut(table, size, view.verticalHeader()->defaultSectionSize(), widths);
    table.setColumnHidden(cashbook::SaleCust - 1, true);
    table.verticalHeader()->hide();
    table.show();
    QApplication::processEvents();

    const bench::Side ours{QStringLiteral("ours (FillSaleReport)"), [&] {
                               sp.setReDraw(false);
                               sp.setMaxRows(0);
                               if (cashbook::FillSaleReport(sp, c, 1) < 0) BENCH_FAIL();
                               sp.setReDraw(true);
                               bench::paintNow();
                           }};
    const QByteArray sql = cp949::encode(cashbook::SaleReportSQL(c));
    bench::PlainResult res;
    PlainSaleFill fill(res, grouping);
    const bench::Side plain{QStringLiteral("baseline (stream + model)"), [&] {
                                fill.begin(*model, 0);
                                res.clear();
                                if (!bench::FetchStreamed(
                                        g_plain->get(), sql,
                                        [&](MYSQL_ROW row, const unsigned long* len, int fields) {
                                            res.appendRow(row, len, fields);
                                            fill.add(*model, res.rows - 1);
                                        },
                                        &res.names))
                                    BENCH_FAIL();
                                fill.end(*model);
                                bench::paintNow();
                            }};
    bench::compare(title, ours, plain);
    if (!bench::options().only.isEmpty()) return;
    checkSameRows(sp, *model);
    std::printf("  the same %d rows on both sides (texts and numbers checked)\n\n", model->rows());
}

void saleReportCases(int grouping)
{
    const cashbook::SaleReportConditions c = periodOf(true, grouping);
    const QString sql = cashbook::SaleReportSQL(c);
    const QString name = QString::fromLatin1(kGroupingNames[grouping]);

    // The fill alone, both from rows fetched before the clock starts.
    RecordsetPtr rs;
    GetRecordset(rs, sql);
    bench::PlainResult fetched;
    if (!rs || !bench::FetchIntoBuffer(g_plain->get(), sql, fetched) || fetched.rows != rs->RecordCount()) BENCH_FAIL();
    std::unique_ptr<SpreadView> view;
    std::unique_ptr<QTableView> table;
    std::unique_ptr<bench::PlainRefModel> model;
    int oursRows = 0, plainRows = 0;
    const QString fillTitle = QStringLiteral("sales report year by ") + name + QStringLiteral(": fill");
    if (bench::selected(fillTitle)) {
        const bench::Side ours{QStringLiteral("ours (grid)"),
                               [&] {
                                   spread::Spread& sp = view->spread();
                                   sp.setReDraw(false);
                                   cashbook::FillSaleReportFrom(sp, rs, c, 1);
                                   sp.setReDraw(true);
                               },
                               [&] {
                                   view = std::make_unique<SpreadView>();
                                   cashbook::InitSaleReportSheet(view->spread());
                               },
                               [&] {
                                   oursRows = view->spread().maxRows();
                                   view.reset();
                               }};
        PlainSaleFill plainFill(fetched, grouping);
        const bench::Side plain{QStringLiteral("baseline (model)"), [&] { plainFill.fill(*model); },
                                [&] {
                                    model = plainModel();
                                    table = std::make_unique<QTableView>();
                                    table->setModel(model.get());
                                },
                                [&] {
                                    plainRows = model->rows();
                                    table.reset();
                                    model.reset();
                                }};
        bench::compare(fillTitle, ours, plain, {1.5, 0, 0});
        std::printf("  rows: ours %d, baseline %d%s\n\n", oursRows, plainRows, oursRows == plainRows ? "" : "  (DIFFER)");
    }
    CloseRecordset(rs);

    const QString wholeTitle = QStringLiteral("sales report year by ") + name + QStringLiteral(": statement and fill");
    if (bench::selected(wholeTitle)) statementAndFill(wholeTitle, c, grouping);
}

void monthCase()
{
    const QString title = QStringLiteral("sales report month by lines: statement and fill (goal under 1 s)");
    if (!bench::selected(title)) return;
    const cashbook::SaleReportConditions c = periodOf(false, cashbook::kSaleDetail);
    int statements = 0;
    const bench::Figures f = bench::measure(title, {QStringLiteral("ours (FillSaleReport)"), [&] {
                                                        spread::Spread sp;
                                                        cashbook::InitSaleReportSheet(sp);
                                                        StatementRecorder rec;
                                                        sp.setReDraw(false);
                                                        cashbook::FillSaleReport(sp, c, 1);
                                                        sp.setReDraw(true);
                                                        statements = rec.count();
                                                    }});
    std::printf("  statements sent: %d; median %.1f ms -> %s\n\n", statements, f.wallMs().median,
                f.wallMs().median < 1000 ? "met" : "NOT MET");
}

void graphCases()
{
    for (int basis : {0, 1}) {
        cashbook::InvoiceGraphConditions c;
        c.from = QStringLiteral("2023-01-01");
        c.to = QStringLiteral("2023-12-31");
        c.part = 1;
        c.basis = basis;
        const QString title = QStringLiteral("invoice graph year by ") + (basis == 0 ? QStringLiteral("day") : QStringLiteral("week"));
        if (!bench::selected(title)) continue;
        const QString sql = cashbook::InvoiceGraphSQL(c);
        int oursBuckets = 0, plainBuckets = 0;
        const bench::Side ours{QStringLiteral("ours (LoadInvoiceGraph)"), [&] {
                                   QList<cashbook::GraphBucket> buckets;
                                   cashbook::LoadInvoiceGraph(c, buckets);
                                   oursBuckets = int(buckets.size());
                               }};
        const bench::Side plain{QStringLiteral("baseline (Connector/C)"), [&] {
                                    std::vector<std::pair<QString, double>> buckets;
                                    QDate week;
                                    bench::FetchStreamed(g_plain->get(), sql.toUtf8(), [&](MYSQL_ROW row, const unsigned long*, int) {
                                        const QString day = QString::fromLatin1(row[0]);
                                        const double v = std::strtod(row[1], nullptr);
                                        if (basis == 1) {
                                            const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
                                            const QDate start = d.addDays(-(d.dayOfWeek() % 7));
                                            if (!buckets.empty() && start == week) {
                                                buckets.back().second += v;
                                                return;
                                            }
                                            week = start;
                                        }
                                        buckets.emplace_back(day, v);
                                    });
                                    plainBuckets = int(buckets.size());
                                }};
        bench::compare(title, ours, plain);
        std::printf("  buckets: ours %d, baseline %d\n\n", oursBuckets, plainBuckets);
    }
    const QString title = QStringLiteral("invoice graph window: query and drawing, by day");
    if (!bench::selected(title)) return;
    cashbook::FrmRPT_graphA w;
    w.optType[0]->setChecked(true);
    w.opInOut[1]->setChecked(true);
    w.htDate->SetText1(QStringLiteral("2023-01-01"));
    w.htDate->SetText2(QStringLiteral("2023-12-31"));
    bench::measure(title, {QStringLiteral("ours (FrmRPT_graphA::Query)"), [&] { w.Query(); }});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    bench::watchPaints(app);
    msg::setPresenter(&g_presenter);
    cashbook::RegisterCashbookWindows();
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL db;
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_sLoginID = QStringLiteral("ADMIN");
        g_nDecQty = 0;
        g_nDecPrice = 0;
        g_nDecAmount = 0;
        if (BenchServer::freshSchema(QStringLiteral("bench"))
            && db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0, true)
            && fillData(db) && DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) {
            bench::PlainConnection plain(QStringLiteral("bench"));
            g_plain = &plain;
            if (plain.ok()) {
                for (int g = 0; g < 4; ++g) saleReportCases(g);
                monthCase();
                graphCases();
                bench::summary();
                std::printf("message boxes shown: %d\n", g_presenter.boxes);
                rc = 0;
            }
            g_plain = nullptr;
        }
        DBClose();
    }
    return rc;
}
