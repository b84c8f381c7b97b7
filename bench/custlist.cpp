// Opening the customer list on 100,000 customers of the login office, to the
// first paint:
//   ours:     the window made, shown and filled (its count, its query, the
//             grid filled row by row) and painted once;
//   baseline: the same statement through Connector/C, one QString per value
//             into a minimal QAbstractTableModel under a plain QTableView of
//             the window's size, shown and painted once.
// Goal: at most 1.3 times the baseline (an earlier goal, the opening under
// 300 ms, is printed for the record with the baseline's own time).
// Offscreen platform, a throwaway server of its own.
//   build/bench/bench_custlist [--reps=N]
#include "BenchCompare.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "PlainModel.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "grid/Spread.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/FrmCust_admin.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kRows = 100000;

bool prepare()
{
    cMySQL db;
    if (!BenchServer::freshSchema(QStringLiteral("bench"))
        || !db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QString(), 3306, QString(), 0, true))
        return false;
    return BenchServer::insertRows(
        db, QStringLiteral("bench.customer (code, ocode, compname, compalias, ceoname, telno1, compsn, addr1, addr2, bigo, part)"),
        kRows, [](int r) {
            // Texts of the columns' sizes: names and addresses of mixed Korean and ASCII.
            const QStringList v = {QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0')), BenchServer::word(r, 0),
                                   BenchServer::word(r, 1), QStringLiteral("홍길동%1").arg(r % 100),
                                   QStringLiteral("02-123-%1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("123-45-%1").arg(r % 100000, 5, 10, QLatin1Char('0')),
                                   BenchServer::word(r, 5), QStringLiteral("%1번지").arg(r % 1000), BenchServer::word(r, 7)};
            QString row = QLatin1Char('\'') + v[0] + QStringLiteral("',1");
            for (int i = 1; i < v.size(); ++i) row += QStringLiteral(",'") + v[i] + QLatin1Char('\'');
            return row + QStringLiteral(",1");
        });
}

const QString& listSql()
{
    static const QString sql = masterdata::CustListSql(QString(), 1, false, TextSearch());
    return sql;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    BenchServer server;
    if (!server.ok() || !prepare()) return 1;
    g_nOfficeCode = 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    {
        bench::PlainConnection plain(QStringLiteral("bench"));
        if (!plain.ok()) return 1;
        QImage img(1100, 700, QImage::Format_ARGB32_Premultiplied);
        masterdata::FrmCust_admin* w = nullptr;
        const bench::Side ours{QStringLiteral("ours (FrmCust_admin)"),
                               [&] {
                                   w = new masterdata::FrmCust_admin;   // with the record count
                                   w->show();
                                   QApplication::processEvents();   // the opening: placement, layout file, the list
                                   w->render(&img);                 // the first paint
                               },
                               {},
                               [&] {
                                   if (w->list().maxRows() != kRows) BENCH_FAIL();
                                   delete w;
                                   QApplication::processEvents();
                               }};
        std::unique_ptr<QTableView> table;
        std::unique_ptr<bench::PlainTableModel> model;
        const QByteArray sql = cp949::encode(listSql());
        const bench::Side base{QStringLiteral("baseline (Connector/C + model)"),
                               [&] {
                                   model = std::make_unique<bench::PlainTableModel>(1);
                                   table = std::make_unique<QTableView>();
                                   table->resize(1100, 700);
                                   bool first = true;
                                   const bool ok = bench::FetchStreamed(plain.get(), sql, [&](MYSQL_ROW row, const unsigned long* len, int n) {
                                       if (first) {
                                           model = std::make_unique<bench::PlainTableModel>(n);
                                           model->beginFill();
                                           model->reserveRows(kRows);
                                           first = false;
                                       }
                                       for (int j = 0; j < n; ++j) model->append(cp949::decode(row[j], len[j]));
                                       model->endRow();
                                   });
                                   if (!ok || first) BENCH_FAIL();
                                   model->endFill();
                                   table->setModel(model.get());
                                   table->show();
                                   QApplication::processEvents();
                                   table->render(&img);
                               },
                               {},
                               [&] {
                                   if (model->rows() != kRows) BENCH_FAIL();
                                   table.reset();
                                   model.reset();
                                   QApplication::processEvents();
                               }};
        const QString title = QStringLiteral("customer list open, 100,000 customers");
        const bench::Outcome& o = bench::compare(title, ours, base, {1.3, 0, 0}, true);
        std::printf("  the earlier goal, the opening under 300 ms: ours %.1f ms (%s), the baseline itself %.1f ms\n\n",
                    o.ours.wallMs().median, o.ours.wallMs().median < 300 ? "met" : "not met", o.plain.wallMs().median);
        bench::summary();
    }
    DBClose();
    return 0;
}
