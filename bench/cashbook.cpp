// The cash book at the sizes of a busy office: 100,000 lines in 2023 and
// 100,000 in 2024 (10,000 a month, January to October), 40 accounts, cash,
// bank-book and card lines. Every case against a baseline without our layers
// (Connector/C on a connection of its own, a minimal QAbstractTableModel):
//   - the carried balance before 2024: our GetCashBookPrevBaln against the
//     same SUM through Connector/C (and whether the server reads it from an
//     index);
//   - the income-and-expense report over 10,000 lines (January) and 100,000
//     (January to October): the fill alone, both sides from the same rows
//     fetched and decoded before the clock (ours: the report's record set,
//     its grid's cells sharing its texts, the "[합 계]" row and the "[소 계]"
//     row of each account; the baseline: one buffer through Connector/C, a
//     model whose cells refer to it, the same rows), each with its view
//     attached; and with the statement inside the clock;
//   - the cash-book window's query over 10,000 and 100,000 lines, the window
//     shown and painted after each (ours: the window's RefreshList; the
//     baseline: the carried balance, the lines and the settlement names
//     through Connector/C into a model of a QString per value with the
//     running balance, the entry row and the sums, its view of the list's
//     size shown and painted); each run queries again over the lines the
//     run before listed, as F5 does; ours at 100,000 against ours at 10,000
//     (goal: CPU at most 11 times, linear);
//   - a payment typed on the newest of 100,000 lines (ours: the grid's edit,
//     its UPDATE and the balances after it; the baseline: the same UPDATE
//     through Connector/C and the line's balance and the sum in the model);
//     goal: our CPU at most 5 ms (the server's round trip is the server's);
//   - a payment typed on the first line of 10,000 and 100,000: every balance
//     below rewritten, against the same in the model.
// Starts a throwaway server of its own.
//   build/bench/bench_cashbook [words of the cases to run] [--reps=N]
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "BenchCompare.h"
#include "PlainFetch.h"
#include "PlainModel.h"
#include "cashbook/CashBookSheet.h"
#include "cashbook/CashReport.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRTerm.h"
#include "cashbook/modCashBook_Link.h"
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
#include <QFile>
#include <QHash>
#include <QTableView>

#include <cstdlib>

#include <memory>
#include <optional>

namespace {

constexpr int kLinesPerYear = 100000;
constexpr int kAccounts = 40;

QuietPresenter g_presenter;

bool run(const QString& sql)
{
    long rows = 0;
    return SQLExecuteChecked(sql, &rows);
}

bool applySchema()
{
    QFile f(QStringLiteral(APP_SOURCE_DB_DIR "/010_schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QString& stmt : QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"))) {
        QStringList code;
        for (const QString& l : stmt.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QStringLiteral("--"))) code << l;
        const QString sql = code.join(QLatin1Char('\n')).trimmed();
        if (!sql.isEmpty() && !run(sql)) return false;
    }
    return true;
}

QString lineValues(int i, const QString& date)
{
    const int type = i % 3 + 1;
    const int sub = type == 1 ? 1 : type == 2 ? i % 10 + 1 : i % 5 + 1;
    const bool income = i % 4 == 0;
    const QString amount = QStringLiteral("%1.%2").arg(i % 9973 * 10 + 100).arg(i % 1000, 3, 10, QLatin1Char('0'));
    return QStringLiteral("(1, '%1', %2, %3, '계정%4', '내역 %5', %6, %7)")
        .arg(date)
        .arg(type)
        .arg(sub)
        .arg(i % kAccounts, 2, 10, QLatin1Char('0'))
        .arg(i)
        .arg(income ? amount : QStringLiteral("0"), income ? QStringLiteral("0") : amount);
}

bool fillData()
{
    if (!applySchema()) return false;
    for (int i = 1; i <= kAccounts; ++i)
        run(QStringLiteral("INSERT INTO accounts (name, section) VALUES ('계정%1', %2)").arg(i - 1, 2, 10, QLatin1Char('0')).arg(i % 2));
    for (int i = 1; i <= 10; ++i)
        run(QStringLiteral("INSERT INTO bankbook (code, ocode, bkname, name) VALUES (%1, 1, '은행%1', '통장%1')").arg(i));
    for (int i = 1; i <= 5; ++i) run(QStringLiteral("INSERT INTO crcard (code, name) VALUES (%1, '카드%1')").arg(i));
    run(QStringLiteral("INSERT INTO office (code, compname) VALUES (1, '본사')"));
    DbTransaction tx;
    if (!tx.started()) return false;
    QStringList batch;
    auto flush = [&] {
        if (batch.isEmpty()) return true;
        const bool ok = run(QStringLiteral("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, detail, income, outlay) VALUES ")
                            + batch.join(QLatin1Char(',')));
        batch.clear();
        return ok;
    };
    for (int i = 0; i < 2 * kLinesPerYear; ++i) {
        QDate d;
        if (i < kLinesPerYear) d = QDate(2023, 1, 1).addDays(i * 365 / kLinesPerYear);
        else {
            const int k = i - kLinesPerYear;   // 10,000 a month, January to October
            d = QDate(2024, k / 10000 + 1, k % 10000 * 28 / 10000 + 1);
        }
        batch << lineValues(i, d.toString(QStringLiteral("yyyy-MM-dd")));
        if (batch.size() == 500 && !flush()) return false;
    }
    return flush() && tx.commit();
}

cashbook::ReportConditions periodOf(int lines)
{
    cashbook::ReportConditions c;
    c.from = QStringLiteral("2024-01-01");
    c.to = lines <= 10000 ? QStringLiteral("2024-01-31") : QStringLiteral("2024-10-31");
    c.office = 1;
    return c;
}

void setUpReportGrid(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, false, true, true);
    sp.setMaxCols(cashbook::RptColCount);
    SetSpreadNumCol(sp, cashbook::RptIncome, 3, true, -1, true);
    SetSpreadNumCol(sp, cashbook::RptOutlay, 3, true, -1, true);
}

bench::PlainConnection* g_plain = nullptr;

// The settlement names as the baseline reads them.
struct PlainNames {
    QHash<long, QString> bankBooks, cards;
    void load()
    {
        bankBooks.clear();
        cards.clear();
        bench::FetchStreamed(g_plain->get(), "SELECT code, bkname, name FROM bankbook", [&](MYSQL_ROW row, const unsigned long* len, int) {
            bankBooks.insert(std::atol(row[0]), (cp949::decode(row[1], len[1]) + QLatin1Char(' ') + cp949::decode(row[2], len[2])).trimmed());
        });
        bench::FetchStreamed(g_plain->get(), "SELECT code, name FROM crcard", [&](MYSQL_ROW row, const unsigned long* len, int) {
            cards.insert(std::atol(row[0]), cp949::decode(row[1], len[1]));
        });
    }
    QString name(int type, long sub) const
    {
        if (type == 1) return QStringLiteral("현금");
        if (type == 2) return bankBooks.value(sub);
        if (type == 3) return cards.value(sub);
        return QString();
    }
};

QString typeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("현금");
    case 2: return QStringLiteral("통장");
    case 3: return QStringLiteral("카드");
    default: return QString();
    }
}

bool isZero(QStringView t) { return bench::PlainUnits(t) == 0; }

// The baseline's report: the lines by account (account, date, settlement,
// detail, income, outlay), a "[소 계]" row after every account of two lines
// or more, the "[합 계]" row last. Its cells refer to the fetched values
// (decoded before, as our record set's are); the fill makes only the texts
// the report adds.
void plainReportFill(const bench::PlainResult& res, const PlainNames& names, bench::PlainRefModel& m)
{
    enum { FAcnt, FDate, FType, FSub, FDetail, FIncome, FOutlay };
    qint64 group[2] = {0, 0}, total[2] = {0, 0};
    int inGroup = 0;
    auto numbers = [&](const qint64* v, const QString& label, int labelCol, bench::PlainTableModel::RowKind kind) {
        for (int c = 0; c < 6; ++c) {
            if (c == labelCol) m.appendText(label);
            else if (c >= 4) m.appendText(bench::PlainUnitsText(v[c - 4]));
            else m.appendEmpty();
        }
        m.endRow(kind);
    };
    m.beginFill(&res, std::size_t(res.rows) + 64);
    for (int r = 0; r < res.rows; ++r) {
        if (r > 0 && res.value(r, FAcnt) != res.value(r - 1, FAcnt)) {
            if (inGroup > 1) numbers(group, QStringLiteral("[소 계]"), 1, bench::PlainTableModel::SubTotal);
            group[0] = group[1] = 0;
            inGroup = 0;
        }
        m.appendValue(r, FAcnt);
        m.appendValue(r, FDate);
        m.appendText(names.name(res.value(r, FType).toInt(), res.value(r, FSub).toLong()));
        m.appendValue(r, FDetail);
        const QStringView in = res.value(r, FIncome), out = res.value(r, FOutlay);
        if (isZero(in)) m.appendEmpty();
        else m.appendValue(r, FIncome);
        if (isZero(out)) m.appendEmpty();
        else m.appendValue(r, FOutlay);
        m.endRow();
        const qint64 i = bench::PlainUnits(in), o = bench::PlainUnits(out);
        group[0] += i;
        group[1] += o;
        total[0] += i;
        total[1] += o;
        ++inGroup;
    }
    if (inGroup > 1) numbers(group, QStringLiteral("[소 계]"), 1, bench::PlainTableModel::SubTotal);
    numbers(total, QStringLiteral("[합 계]"), 0, bench::PlainTableModel::Total);
    m.endFill();
}

std::unique_ptr<bench::PlainRefModel> reportModel()
{
    auto m = std::make_unique<bench::PlainRefModel>(6);
    m->setNumberColumn(4, 3);
    m->setNumberColumn(5, 3);
    return m;
}

void carriedBalanceCase()
{
    const QString title = QStringLiteral("carried balance before 2024");
    if (!bench::selected(title)) return;
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("EXPLAIN SELECT SUM(income - outlay) FROM cashbook WHERE sdate < '2024-01-01' AND ocode = 1"));
    const bool indexOnly = rs && !rs->isEOF() && (*rs)[QStringLiteral("Extra")].contains(QStringLiteral("Using index"));
    CloseRecordset(rs);
    int statements = 0;
    const bench::Side ours{QStringLiteral("ours (GetCashBookPrevBaln)"), [&] {
                               StatementRecorder rec;
                               const Decimal b = cashbook::GetCashBookPrevBaln(QStringLiteral("2024-01-01"), 0, 0, QString(), 1);
                               if (b.isZero()) BENCH_FAIL();
                               statements = rec.count();
                           }};
    const bench::Side plain{QStringLiteral("baseline (Connector/C)"), [&] {
                                qint64 units = 0;
                                bench::FetchStreamed(g_plain->get(),
                                                     "SELECT SUM(income - outlay) FROM cashbook WHERE sdate < '2024-01-01' AND ocode = 1",
                                                     [&](MYSQL_ROW row, const unsigned long*, int) {
                                                         units = bench::PlainUnits(QString::fromLatin1(row[0]));
                                                     });
                                if (units == 0) BENCH_FAIL();
                            }};
    bench::compare(title, ours, plain);
    std::printf("  statements: %d; read from an index alone: %s\n\n", statements, indexOnly ? "yes" : "no");
}

void reportCases(int lines)
{
    const cashbook::ReportConditions c = periodOf(lines);
    const QString sql = cashbook::ReportSQL(c);
    const QString size = lines <= 10000 ? QStringLiteral("10,000") : QStringLiteral("100,000");
    std::unique_ptr<SpreadView> view;
    std::unique_ptr<bench::PlainRefModel> model;
    std::unique_ptr<QTableView> table;
    int oursRows = 0, plainRows = 0;
    const QString fillTitle = QStringLiteral("income-and-expense report, ") + size + QStringLiteral(" lines: fill");
    if (bench::selected(fillTitle)) {
        RecordsetPtr rs;
        GetRecordset(rs, sql);
        bench::PlainResult fetched;
        if (!rs || !bench::FetchIntoBuffer(g_plain->get(), sql, fetched) || fetched.rows != rs->RecordCount()) BENCH_FAIL();
        PlainNames plainNames;
        plainNames.load();
        const bench::Side ours{QStringLiteral("ours (grid)"),
                               [&] {
                                   cashbook::SettlementNames names;
                                   spread::Spread& sp = view->spread();
                                   sp.setReDraw(false);
                                   cashbook::FillReportFrom(sp, rs, c, names);
                                   sp.setReDraw(true);
                               },
                               [&] {
                                   view = std::make_unique<SpreadView>();
                                   setUpReportGrid(view->spread());
                               },
                               [&] {
                                   oursRows = view->spread().maxRows();
                                   view.reset();
                               }};
        const bench::Side plain{QStringLiteral("baseline (model)"), [&] { plainReportFill(fetched, plainNames, *model); },
                                [&] {
                                    model = reportModel();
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
    const QString wholeTitle = QStringLiteral("income-and-expense report, ") + size + QStringLiteral(" lines: statement and fill");
    if (bench::selected(wholeTitle)) {
        int statements = 0;
        const bench::Side ours{QStringLiteral("ours (FillReport)"),
                               [&] {
                                   cashbook::SettlementNames names;
                                   StatementRecorder rec;
                                   spread::Spread& sp = view->spread();
                                   sp.setReDraw(false);
                                   cashbook::FillReport(sp, c, names);
                                   sp.setReDraw(true);
                                   statements = rec.count();
                               },
                               [&] {
                                   view = std::make_unique<SpreadView>();
                                   setUpReportGrid(view->spread());
                               },
                               [&] { view.reset(); }};
        bench::PlainResult res;
        const bench::Side plain{QStringLiteral("baseline (Connector/C + model)"),
                                [&] {
                                    if (!bench::FetchIntoBuffer(g_plain->get(), sql, res)) BENCH_FAIL();
                                    PlainNames names;
                                    names.load();
                                    plainReportFill(res, names, *model);
                                },
                                [&] {
                                    model = reportModel();
                                    table = std::make_unique<QTableView>();
                                    table->setModel(model.get());
                                },
                                [&] {
                                    table.reset();
                                    model.reset();
                                }};
        bench::compare(wholeTitle, ours, plain);
        std::printf("  statements sent: %d\n\n", statements);
    }
}

// The cash-book window, shown, on the period of `lines` lines.
std::unique_ptr<cashbook::FrmSlip_inout> openCashBook(int lines)
{
    auto w = std::make_unique<cashbook::FrmSlip_inout>();
    const cashbook::ReportConditions c = periodOf(lines);
    w->hmDate->SetText1(c.from);
    w->hmDate->SetText2(c.to);
    w->show();
    QApplication::processEvents();
    return w;
}

// The baseline's cash book: the carried row, one row per line with its
// running balance (exact thousandths), the entry row, and the sums.
struct PlainCashBook {
    enum Col { Key, Date, TypeCode, Type, SubCode, Sub, Acnt, Detail, Outlay, Income, Balance, Cols };
    // The balances are kept as numbers and written as text when shown.
    class Model : public bench::PlainTableModel {
    public:
        Model(const std::vector<qint64>& balances) : bench::PlainTableModel(Cols), m_balances(balances) {}
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (role == Qt::DisplayRole && index.column() == Balance && index.row() + 1 < rows())
                return locale().toString(double(m_balances[std::size_t(index.row())]) / 1000.0, 'f', 3);
            return bench::PlainTableModel::data(index, role);
        }

    private:
        const std::vector<qint64>& m_balances;
    };
    std::unique_ptr<Model> model;
    std::unique_ptr<QTableView> view;
    std::vector<qint64> balances, incomes, outlays;   // per model row
    qint64 incomeSum = 0, outlaySum = 0;
    QString incomeSumText, outlaySumText;

    void make()
    {
        model = std::make_unique<Model>(balances);
        for (int c : {Outlay, Income, Balance}) model->setNumberColumn(c, 3);
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
    }
    void load(const cashbook::ReportConditions& c)
    {
        qint64 carried = 0;
        bench::FetchStreamed(g_plain->get(),
                             ("SELECT SUM(income - outlay) FROM cashbook WHERE sdate < '" + c.from + "' AND ocode = 1").toUtf8(),
                             [&](MYSQL_ROW row, const unsigned long*, int) { carried = row[0] ? bench::PlainUnits(QString::fromLatin1(row[0])) : 0; });
        bench::PlainResult res;
        const QString sql = QStringLiteral("SELECT code, sdate, ctype, subcode, acntname, detail, income, outlay FROM cashbook WHERE sdate BETWEEN '")
            + c.from + QStringLiteral("' AND '") + c.to + QStringLiteral("' AND ocode = 1 ORDER BY sdate, code");
        if (!bench::FetchIntoBuffer(g_plain->get(), sql, res)) BENCH_FAIL();
        PlainNames names;
        names.load();
        balances.assign(std::size_t(res.rows) + 2, 0);
        incomes.assign(std::size_t(res.rows) + 2, 0);
        outlays.assign(std::size_t(res.rows) + 2, 0);
        model->beginFill();
        model->reserveRows(std::size_t(res.rows) + 2);
        for (int k = 0; k < Cols; ++k) model->append(k == Date ? QStringLiteral("[전기이월]") : QString());
        model->endRow();
        balances[0] = carried;
        qint64 balance = carried;
        incomeSum = outlaySum = 0;
        for (int r = 0; r < res.rows; ++r) {
            const int type = res.value(r, 2).toInt();
            model->append(res.string(r, 0));
            model->append(res.string(r, 1));
            model->append(res.string(r, 2));
            model->append(typeName(type));
            model->append(res.string(r, 3));
            model->append(names.name(type, res.value(r, 3).toLong()));
            model->append(res.string(r, 4));
            model->append(res.string(r, 5));
            const qint64 in = bench::PlainUnits(res.value(r, 6)), out = bench::PlainUnits(res.value(r, 7));
            model->append(out ? res.string(r, 7) : QString());
            model->append(in ? res.string(r, 6) : QString());
            balance += in - out;
            model->append(QString());
            model->endRow();
            balances[std::size_t(r) + 1] = balance;
            incomes[std::size_t(r) + 1] = in;
            outlays[std::size_t(r) + 1] = out;
            incomeSum += in;
            outlaySum += out;
        }
        for (int k = 0; k < Cols; ++k) model->append(k == Date ? QStringLiteral("2024-10-31") : QString());
        model->endRow();
        model->endFill();
        incomeSumText = bench::PlainUnitsText(incomeSum);
        outlaySumText = bench::PlainUnitsText(outlaySum);
    }
    // A payment typed on line `row` (model row): the UPDATE, then the sums and
    // the balances from that line down.
    void pay(int row, qint64 units)
    {
        const QByteArray code = model->at(row, Key).toLatin1();
        if (g_plain->execute("UPDATE cashbook SET outlay = " + bench::PlainUnitsText(units).toLatin1() + " WHERE code = " + code) != 1)
            BENCH_FAIL();
        outlaySum += units - outlays[std::size_t(row)];
        outlays[std::size_t(row)] = units;
        outlaySumText = bench::PlainUnitsText(outlaySum);
        const int last = model->rows() - 2;
        for (int r = row; r <= last; ++r) balances[std::size_t(r)] = balances[std::size_t(r) - 1] + incomes[std::size_t(r)] - outlays[std::size_t(r)];
        // the model's balance texts of the rows rewritten
        model->setText(row, Outlay, bench::PlainUnitsText(units));
        model->changed(row, Balance, last, Balance);
    }
};

void loadCases()
{
    // Each size on a window of its own, the only one open while it is
    // measured; every run queries again, as F5 does, over the lines the run
    // before listed.
    double cpu[2] = {0, 0};
    const int sizes[2] = {10000, 100000};
    for (int k = 0; k < 2; ++k) {
        const int lines = sizes[k];
        const QString title = QStringLiteral("cash book query, %1 lines").arg(QLocale(QLocale::English).toString(lines));
        if (!bench::selected(title)) continue;
        auto w = openCashBook(lines);
        const bench::Side ours{QStringLiteral("ours (RefreshList)"), [&] {
                                   w->RefreshList();
                                   if (w->list().maxRows() != lines + 2) BENCH_FAIL();
                                   QApplication::processEvents();
                                   w->repaint();
                               }};
        PlainCashBook p;
        p.make();
        // The same size as the window's list.
        p.view->resize(w->spList->size());
        p.view->show();
        QApplication::processEvents();
        const bench::Side plain{QStringLiteral("baseline (Connector/C + model)"), [&] {
                                    p.load(periodOf(lines));
                                    if (p.model->rows() != lines + 2) BENCH_FAIL();
                                    QApplication::processEvents();
                                    p.view->repaint();
                                }};
        cpu[k] = bench::compare(title, ours, plain).ours.cpuMs().median;
    }
    if (cpu[0] > 0 && cpu[1] > 0)
        std::printf("linear growth: ours at 100,000 lines / 10,000 lines = %.2f cpu (goal: at most 11) -> %s\n\n", cpu[1] / cpu[0],
                    cpu[1] / cpu[0] <= 11 ? "met" : "NOT MET");
}

// A payment typed into a line as the grid's edit delivers it.
void typePayment(cashbook::FrmSlip_inout& w, int row, const QString& amount)
{
    spread::Spread& sp = w.list();
    sp.beginUserEdit(cashbook::SlipOutlay, row);
    sp.endUserEdit(cashbook::SlipOutlay, row, amount, true);
}

void paymentCase(bool newest, int lines)
{
    const QString title = QStringLiteral("payment typed on the ") + (newest ? QStringLiteral("newest") : QStringLiteral("first"))
        + QStringLiteral(" of ") + (lines <= 10000 ? QStringLiteral("10,000") : QStringLiteral("100,000")) + QStringLiteral(" lines");
    if (!bench::selected(title)) return;
    auto w = openCashBook(lines);
    w->RefreshList();
    spread::Spread& sp = w->list();
    const int row = newest ? sp.maxRows() - 1 : 2;
    int rewritten = 0, updates = 0, n = 0, m = 0;
    QObject::connect(&sp, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        if (a.column() + 1 <= cashbook::SlipBalance && b.column() + 1 >= cashbook::SlipBalance) rewritten += b.row() - a.row() + 1;
    });
    PlainCashBook plain;
    plain.make();
    plain.load(periodOf(lines));
    const bench::Side ours{QStringLiteral("ours (the grid's edit)"), [&] {
                               ++n;
                               rewritten = 0;
                               StatementRecorder rec;
                               typePayment(*w, row, QString::number(1000 + n % 100));
                               updates = rec.count(QStringLiteral("UPDATE"));
                           }};
    const bench::Side base{QStringLiteral("baseline (Connector/C + model)"), [&] { plain.pay(row - 1, qint64(2000 + ++m % 100) * 1000); }};
    const bench::Outcome& o = bench::compare(title, ours, base);
    std::printf("  ours: %d UPDATE, balance cells rewritten: %d%s\n", updates, rewritten, newest ? "" : " (with redraw held back: the whole grid once)");
    if (newest)
        std::printf("  ours: CPU %.2f ms (goal: at most 5 ms) -> %s\n", o.ours.cpuMs().median, o.ours.cpuMs().median <= 5 ? "met" : "NOT MET");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    msg::setPresenter(&g_presenter);
    BenchServer server;
    if (!server.ok()) return 1;
    int rc = 1;
    {
        cMySQL admin;
        if (admin.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QString(), 3306, QString(), 0, true)) {
            admin.query(QStringLiteral("DROP DATABASE IF EXISTS bench"));
            admin.query(QStringLiteral("CREATE DATABASE bench CHARACTER SET latin1 COLLATE latin1_bin"));
        }
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 3;
        if (DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench")) && fillData()) {
            bench::PlainConnection plain(QStringLiteral("bench"));
            g_plain = &plain;
            if (plain.ok()) {
                carriedBalanceCase();
                reportCases(10000);
                reportCases(100000);
                loadCases();
                paymentCase(true, 100000);
                paymentCase(false, 10000);
                paymentCase(false, 100000);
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
