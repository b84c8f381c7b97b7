// A text search whose word the server's byte LIKE finds in many rows that do
// not hold it: 100,000 customers named "구리상회…" (구 B1B8 리 B8AE: the bytes of
// 만 B8B8 across two syllables) sort before the 5 that hold "만", the word
// searched for.
//   ours:     the customer list's search through GetSearchedRecordset (the
//             list's statement with the search's condition, the row limit
//             100, the rows confirmed into a record set), and the customer
//             pick window's FindRecords (made, searched, its grid filled);
//   baseline: a plain query of the true rows only: the same statement through
//             Connector/C with a byte LIKE that only the true rows meet
//             ("만물"), the same order and limit, every value decoded into a
//             QString.
// Goal: ours at most 1.5 times the baseline at 100,000 false matches, and
// again at 300,000: the cost follows the rows the server scans and the true
// rows it answers, not the false matches.
// Offscreen platform, a throwaway server of its own.
//   build/bench/bench_search [--reps=N]
#include "BenchCompare.h"
#include "BenchPresenter.h"
#include "BenchServer.h"
#include "PlainFetch.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "grid/Spread.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

namespace {

constexpr int kTrue = 5;
QuietPresenter g_presenter;
constexpr int kLimit = 100;

// Customers of the login office on the sales side, codes `from` .. `to` - 1:
// false matches (short names "가…", so they sort before the true ones).
bool insertFalse(int from, int to)
{
    cMySQL db;
    if (!db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0,
                         true))
        return false;
    return BenchServer::insertRows(
        db, QStringLiteral("customer (code, ocode, compname, compalias, ceoname, telno1, addr1, part)"), to - from, [from](int r) {
            const int n = from + r;
            return QStringLiteral("'%1',1,'구리상회 %1','가%1','홍길동','02-123-4567','서울시 강남구 %2',1")
                .arg(n, 6, 10, QLatin1Char('0'))
                .arg(n % 1000);
        });
}

bool prepare()
{
    if (!BenchServer::freshSchema(QStringLiteral("bench")) || !insertFalse(0, 100000)) return false;
    cMySQL db;
    if (!db.real_connect(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"), 3306, QString(), 0,
                         true))
        return false;
    return BenchServer::insertRows(db, QStringLiteral("customer (code, ocode, compname, compalias, ceoname, telno1, addr1, part)"),
                                   kTrue, [](int r) {
                                       return QStringLiteral("'T0000%1',1,'만물상 %1','하%1','김철수','02-765-4321','부산시 중구',1").arg(r + 1);
                                   });
}

// The list's statement with the plain condition in place of the search.
QByteArray plainListSql()
{
    QString sql = masterdata::CustListSql(QString(), 1, false, TextSearch());
    sql.insert(sql.indexOf(QStringLiteral(" ORDER BY")), QStringLiteral(" AND (c.compname LIKE '%만물%')"));
    return cp949::encode(sql + QStringLiteral(" LIMIT 0, ") + QString::number(kLimit));
}

// The pick window's statement (FrmCust_sel, sales side) with the plain condition.
QByteArray plainPickSql()
{
    return cp949::encode(QStringLiteral("SELECT c.code, c.compname, c.compalias, c.ceoname, c.telno1, c.addr1, c.addr2, c.bigo, "
                                        "c.gcode FROM customer c WHERE c.hidden = 0 AND c.ocode = 1 AND (c.part = 2 OR c.part = 1) "
                                        "AND (c.compname LIKE '%만물%') ORDER BY c.gcode, c.compalias, c.compname, c.code LIMIT 0, ")
                         + QString::number(kLimit));
}

bench::Side plainSide(const bench::PlainConnection& plain, const QByteArray& sql)
{
    return {QStringLiteral("baseline (true rows only)"), [&plain, sql] {
                std::vector<QString> values;
                int fields = 0;
                if (!bench::FetchIntoStrings(plain.get(), sql, values, fields) || fields == 0
                    || values.size() != std::size_t(kTrue * fields))
                    BENCH_FAIL();
            }};
}

void compareList(const bench::PlainConnection& plain, const QString& title)
{
    TextSearch search;
    search.add(QStringLiteral("c.compname"), QStringLiteral("만"), SearchTypeItems()[mmContains]);
    const QString sql = masterdata::CustListSql(QString(), 1, false, search);
    const bench::Side ours{QStringLiteral("ours (GetSearchedRecordset)"), [&] {
                               RecordsetPtr rs;
                               if (GetSearchedRecordset(rs, sql, search, kLimit) != kTrue) BENCH_FAIL();
                               CloseRecordset(rs);
                           }};
    bench::compare(title, ours, plainSide(plain, plainListSql()), {1.5, 0, 0});
}

void comparePick(const bench::PlainConnection& plain, const QString& title)
{
    const bench::Side ours{QStringLiteral("ours (FrmCust_sel)"), [] {
                               masterdata::FrmCust_sel w;
                               if (w.FindRecords(QStringLiteral("만"), QStringLiteral("1")) != kTrue) BENCH_FAIL();
                           }};
    bench::compare(title, ours, plainSide(plain, plainPickSql()), {1.5, 0, 0});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    bench::init(argc, argv);
    msg::setPresenter(&g_presenter);
    QTemporaryDir home;
    paths::setRootOverride(home.path());
    BenchServer server;
    if (!server.ok() || !prepare()) return 1;
    g_nOfficeCode = 1;
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), QStringLiteral("bench"))) return 1;
    masterdata::RegisterMasterDataWindows();
    {
        bench::PlainConnection plain(QStringLiteral("bench"));
        if (!plain.ok()) return 1;
        // The byte LIKE alone answers every false match.
        RecordsetPtr rs;
        if (GetRecordset(rs, QStringLiteral("SELECT COUNT(*) FROM customer WHERE compname LIKE '%만%'")) != 1
            || rs->rawValue(0, 0) != QString::number(100000 + kTrue))
            BENCH_FAIL();
        CloseRecordset(rs);
        const QString list100 = QStringLiteral("list search, 100,000 false matches, 5 true, limit 100");
        const QString pick100 = QStringLiteral("pick window, 100,000 false matches, 5 true");
        const QString list300 = QStringLiteral("list search, 300,000 false matches, 5 true, limit 100");
        const QString pick300 = QStringLiteral("pick window, 300,000 false matches, 5 true");
        if (bench::selected(list100)) compareList(plain, list100);
        if (bench::selected(pick100)) comparePick(plain, pick100);
        if (bench::selected(list300) || bench::selected(pick300)) {
            if (!insertFalse(100000, 300000)) BENCH_FAIL();
            if (bench::selected(list300)) compareList(plain, list300);
            if (bench::selected(pick300)) comparePick(plain, pick300);
        }
        bench::summary();
        // No run may have shown a box (a failed statement shows one).
        if (g_presenter.boxes != 0) BENCH_FAIL();
    }
    DBClose();
    return 0;
}
