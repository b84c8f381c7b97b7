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
//   - the same with the statement: our FillSaleReport against Connector/C
//     streaming the statement plus the plain fill; and the month's report
//     (goal under 1 s);
//   - the invoice graph's query of the year's sales by day and by week: ours
//     against the same statement through Connector/C with the days gathered
//     into weeks plainly; and the query window's whole query with the graph
//     drawn, alone.
// Starts a throwaway server of its own.
//   build/bench/bench_reports [words of the cases to run] [--reps=N]
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "BenchCompare.h"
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
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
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
// customer code for the lines, else the date), the "[합 계]" row last.
class PlainSaleFill {
public:
    PlainSaleFill(const bench::PlainResult& res, int grouping) : m_res(res), m_grouping(grouping)
    {
        auto at = [&](const char* a, const char* b = nullptr) {
            const int i = int(res.names.indexOf(QString::fromLatin1(a)));
            return i >= 0 || !b ? i : int(res.names.indexOf(QString::fromLatin1(b)));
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

    // The rows refer to the fetched values (decoded before, as our record
    // set's are); the fill makes only the texts the report adds.
    void fill(bench::PlainRefModel& m) const
    {
        const bool detail = m_grouping == cashbook::kSaleDetail;
        const int keyField = detail ? m_cust : m_date;
        const int labelCol = detail ? 3 : 2;
        qint64 group[4] = {0, 0, 0, 0}, total[4] = {0, 0, 0, 0};
        int inGroup = 0;
        auto view = [&](int r, int f) { return f >= 0 ? m_res.value(r, f) : QStringView(); };
        auto value = [&](int r, int f) {
            if (f >= 0) m.appendValue(r, f);
            else m.appendEmpty();
        };
        auto subTotal = [&] {
            for (int c = 0; c < 10; ++c) {
                if (c == labelCol) m.appendText(QStringLiteral("[소 계]"));
                else if (c == 5 || c >= 7) m.appendText(bench::PlainUnitsText(group[c == 5 ? 0 : c - 6]));
                else m.appendEmpty();
            }
            m.endRow(bench::PlainTableModel::SubTotal);
        };
        m.beginFill(&m_res, std::size_t(m_res.rows) * 3 / 2);
        for (int r = 0; r < m_res.rows; ++r) {
            if (r > 0 && view(r, keyField) != view(r - 1, keyField)) {
                if (inGroup > 1) subTotal();
                std::fill(std::begin(group), std::end(group), 0);
                inGroup = 0;
            }
            value(r, m_date);
            if (m_grouping == cashbook::kSaleByProduct) {
                m.appendText(QStringLiteral(" "));
                m.appendText(QStringLiteral("전체"));
            } else {
                value(r, m_cust);
                value(r, m_name);
            }
            if (m_grouping == cashbook::kSaleByCustomer) {
                const long cnt = view(r, m_cnt).toLong();
                if (cnt > 1) m.appendText(view(r, m_pname).toString() + QStringLiteral(" 외 ") + QString::number(cnt - 1) + QStringLiteral("건"));
                else value(r, m_pname);
                m.appendEmpty();
            } else {
                value(r, m_pname);
                value(r, m_unit);
            }
            value(r, m_qty);
            if (detail) value(r, m_price);
            else m.appendEmpty();
            const int numbers[4] = {m_qty, m_amount, m_tax, m_total};
            value(r, m_amount);
            value(r, m_tax);
            value(r, m_total);
            for (int k = 0; k < 4; ++k) {
                const qint64 u = bench::PlainUnits(view(r, numbers[k]));
                group[k] += u;
                total[k] += u;
            }
            m.endRow();
            ++inGroup;
        }
        if (inGroup > 1) subTotal();
        for (int c = 0; c < 10; ++c) {
            if (c == 0) m.appendText(QStringLiteral("[합 계]"));
            else if (c == 5 || c >= 7) m.appendText(bench::PlainUnitsText(total[c == 5 ? 0 : c - 6]));
            else m.appendEmpty();
        }
        m.endRow(bench::PlainTableModel::Total);
        m.endFill();
    }

private:
    const bench::PlainResult& m_res;
    int m_grouping;
    int m_date, m_cust, m_name, m_pname, m_unit, m_qty, m_price, m_amount, m_tax, m_total, m_cnt;
};

std::unique_ptr<bench::PlainRefModel> plainModel()
{
    auto m = std::make_unique<bench::PlainRefModel>(10);
    for (int c : {5, 6, 7, 8, 9}) m->setNumberColumn(c, 0);
    return m;
}

bench::PlainConnection* g_plain = nullptr;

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
    if (bench::selected(wholeTitle)) {
        const bench::Side ours{QStringLiteral("ours (FillSaleReport)"),
                               [&] {
                                   spread::Spread& sp = view->spread();
                                   sp.setReDraw(false);
                                   if (cashbook::FillSaleReport(sp, c, 1) < 0) BENCH_FAIL();
                                   sp.setReDraw(true);
                               },
                               [&] {
                                   view = std::make_unique<SpreadView>();
                                   cashbook::InitSaleReportSheet(view->spread());
                               },
                               [&] { view.reset(); }};
        bench::PlainResult res;
        const bench::Side plain{QStringLiteral("baseline (Connector/C + model)"),
                                [&] {
                                    if (!bench::FetchIntoBuffer(g_plain->get(), sql, res)) BENCH_FAIL();
                                    PlainSaleFill(res, grouping).fill(*model);
                                },
                                [&] {
                                    model = plainModel();
                                    table = std::make_unique<QTableView>();
                                    table->setModel(model.get());
                                },
                                [&] {
                                    table.reset();
                                    model.reset();
                                }};
        bench::compare(wholeTitle, ours, plain);
    }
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
