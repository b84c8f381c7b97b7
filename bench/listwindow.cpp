// A list window opening on 10,000, 100,000 and 1,000,000 rows x 8 columns
// (six texts of mixed Korean and ASCII, a quantity and an amount stored as
// DECIMAL(15,3)), from the statement to the first paint.
//   ours:     the statement through our database layer into a record set,
//             the grid filled as the list windows fill theirs (number columns
//             of 0 decimals, rows written with redraw off, the "[합 계]" row
//             with SUM formulas), the grid's view shown and painted once;
//   baseline: Connector/C streaming the same statement, one QString per
//             value straight into a minimal QAbstractTableModel (numbers shown
//             with separators, the total row summed while fetching) under a
//             plain QTableView, shown and painted once.
// Goals: 100,000 rows at most 1.5 times the baseline, peak memory at most 1.3
// times; 1,000,000 rows at most 11 times our 100,000 (linear).
// Starts a throwaway server of its own.
//   build/bench/bench_listwindow [words of the cases to run] [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "PlainModel.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kCols = 8;

QString tableOf(int rows) { return QStringLiteral("l%1").arg(rows); }

bool prepare(cMySQL& db)
{
    if (!BenchServer::freshDatabase(db)) return false;
    const QString columns = QStringLiteral("(id INT PRIMARY KEY, c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), c4 VARCHAR(40), "
                                           "c5 VARCHAR(40), c6 VARCHAR(40), qty DECIMAL(15,3), amount DECIMAL(15,3))");
    db.query(QStringLiteral("CREATE TABLE bench.l100000 ") + columns);
    if (!BenchServer::insertRows(db, QStringLiteral("bench.l100000"), 100000, [](int r) {
            QString v = QString::number(r);
            for (int c = 0; c < 6; ++c) v += QStringLiteral(",'") + BenchServer::word(r, c) + QLatin1Char('\'');
            return v + QStringLiteral(",%1,%2").arg(QString::number(r % 50 + 1), QString::number((r % 997) * 1250 + 500));
        }))
        return false;
    db.query(QStringLiteral("CREATE TABLE bench.l10000 ") + columns);
    db.query(QStringLiteral("INSERT INTO bench.l10000 SELECT * FROM bench.l100000 WHERE id < 10000"));
    if (bench::selected(QStringLiteral("1,000,000"))) {
        db.query(QStringLiteral("CREATE TABLE bench.l1000000 ") + columns);
        for (int k = 0; k < 10; ++k)
            db.query(QStringLiteral("INSERT INTO bench.l1000000 SELECT id + %1, c1, c2, c3, c4, c5, c6, qty, amount FROM bench.l100000")
                         .arg(k * 100000));
    }
    return !db.err_no();
}

QString selectOf(int rows) { return QStringLiteral("SELECT c1, c2, c3, c4, c5, c6, qty, amount FROM ") + tableOf(rows) + QStringLiteral(" ORDER BY id"); }

QImage& canvas()
{
    static QImage img(1000, 700, QImage::Format_ARGB32_Premultiplied);
    return img;
}

// Ours: the list window's open.
struct OursOpen {
    int rows;
    std::unique_ptr<SpreadView> view;
    void run()
    {
        view = std::make_unique<SpreadView>();
        view->resize(1000, 700);
        Spread& sp = view->spread();
        sp.setMaxCols(kCols);
        CommonSpreadDesign(sp, true, true, true, true, true);
        SetSpreadNumCol(sp, 7, 0);
        SetSpreadNumCol(sp, 8, 0);
        RecordsetPtr rs;
        if (GetRecordset(rs, selectOf(rows)) != rows || !rs) BENCH_FAIL();
        sp.setReDraw(false);
        sp.setMaxRows(rs->RecordCount());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c) sp.setText(c + 1, r + 1, *rs, r, c);
        CloseRecordset(rs);
        sp.setReDraw(true);
        AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
        SetTotalFormula(sp, 7);
        SetTotalFormula(sp, 8);
        view->show();
        QPainter p(&canvas());
        view->render(&p);
    }
    void check() const
    {
        if (view->spread().maxRows() != rows + 1 || view->spread().text(8, rows + 1).isEmpty()) BENCH_FAIL();
    }
};

// The baseline: Connector/C into a minimal model under a QTableView.
struct PlainOpen {
    int rows;
    bench::PlainConnection* conn;
    std::unique_ptr<QTableView> view;
    std::unique_ptr<bench::PlainTableModel> model;
    void run()
    {
        model = std::make_unique<bench::PlainTableModel>(kCols);
        model->setNumberColumn(6, 0);
        model->setNumberColumn(7, 0);
        view = std::make_unique<QTableView>();
        view->resize(1000, 700);
        view->setModel(model.get());
        model->beginFill();
        model->reserveRows(std::size_t(rows) + 1);
        double qty = 0, amount = 0;
        const bool ok = bench::FetchStreamed(conn->get(), selectOf(rows).toUtf8(), [&](MYSQL_ROW row, const unsigned long* len, int n) {
            for (int j = 0; j < n; ++j) model->append(cp949::decode(row[j], len[j]));
            qty += std::strtod(row[6], nullptr);
            amount += std::strtod(row[7], nullptr);
            model->endRow();
        });
        if (!ok) BENCH_FAIL();
        model->append(QStringLiteral("[합 계]"));
        for (int c = 1; c < 6; ++c) model->append(QString());
        model->append(QString::number(qty, 'f', 0));
        model->append(QString::number(amount, 'f', 0));
        model->endRow(bench::PlainTableModel::Total);
        model->endFill();
        view->show();
        QPainter p(&canvas());
        view->render(&p);
    }
    void check() const
    {
        if (model->rows() != rows + 1) BENCH_FAIL();
    }
};

bench::Side oursSide(OursOpen& o)
{
    return {QStringLiteral("ours (record set + grid)"), [&o] { o.run(); }, {}, [&o] {
                o.check();
                o.view.reset();
            }};
}

bench::Side plainSide(PlainOpen& p)
{
    return {QStringLiteral("baseline (Connector/C + model)"), [&p] { p.run(); }, {}, [&p] {
                p.check();
                p.view.reset();
                p.model.reset();
            }};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    BenchServer server;
    cMySQL admin;
    if (!server.ok() || !prepare(admin)) return 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    {
        bench::PlainConnection conn(QStringLiteral("bench"));
        if (!conn.ok()) return 1;
        OursOpen ours10k{10000, nullptr}, ours100k{100000, nullptr}, ours1m{1000000, nullptr};
        PlainOpen plain10k{10000, &conn, nullptr, nullptr}, plain100k{100000, &conn, nullptr, nullptr},
            plain1m{1000000, &conn, nullptr, nullptr};
        const QString t10k = QStringLiteral("list open 10,000 x 8");
        const QString t100k = QStringLiteral("list open 100,000 x 8");
        const QString t1m = QStringLiteral("list open 1,000,000 x 8");
        if (bench::selected(t10k)) bench::compare(t10k, oursSide(ours10k), plainSide(plain10k), {}, true);
        if (bench::selected(t100k)) bench::compare(t100k, oursSide(ours100k), plainSide(plain100k), {1.5, 0, 1.3}, true);
        if (bench::selected(t1m)) {
            bench::compare(t1m, oursSide(ours1m), plainSide(plain1m), {}, true);
            const auto [small, large] = bench::measurePair(QStringLiteral("ours: 1,000,000 rows against 100,000 (goal: at most 11)"),
                                                           oursSide(ours100k), oursSide(ours1m));
            const double ratio = large.wallMs().median / small.wallMs().median;
            std::printf("linear growth: 1,000,000 / 100,000 rows = %.2f wall, %.2f cpu (goal: at most 11) -> %s\n\n", ratio,
                        large.cpuMs().median / small.cpuMs().median, ratio <= 11 ? "met" : "NOT MET");
        }
        bench::summary();
    }
    DBClose();
    return 0;
}
