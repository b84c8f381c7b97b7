// The import of the previous generation's data against the test server, its
// old files met through the Access-reader seam (fixture tables; Debian has no
// Access writer), and the real reader on Debian's Free Pascal Access 97
// sample when it is installed.
#include "AccessSample.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "platform/AccessReader.h"
#include "platform/SettingsStore.h"
#include "tools/FrmImpOldVer.h"
#include "tools/OldDataImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using tools::FrmImpOldVer;
namespace oldver = tools::oldver;

namespace {

// Literals in this file hold Korean text as UTF-8 bytes, so they go through fromUtf8. The helper
// keeps fixture values and expected messages in the same decoding, which the exact comparisons
// below depend on.
QString u(const char* s) { return QString::fromUtf8(s); }
// Message box texts are compared with CR LF line ends. The log is read from a text widget and is
// split on a bare LF instead, see logOf().
const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QString(40, QLatin1Char('-'));
// Mixed letter case is deliberate: the tests type "admin-pw" and "ADMIN-PW" as wrong passwords,
// which only works while the stored one differs from both by case alone.
const QString kPassword = QStringLiteral("Admin-Pw");
// Month, day, hour, minute and second are all single digits, so the expected "2024-05-06 07:08:09"
// also shows the zero padding.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

// Cells are matched to columns by position only and nothing checks the lengths, so every row must
// list its cells in the order of the column list it is passed with.
localstore::Table table(const QStringList& columns, const QList<QStringList>& rows)
{
    localstore::Table t;
    t.columns = columns;
    t.rows = rows;
    return t;
}

// The order is part of the tests. Rows are written by position, and some tests reach in by index:
// product column 2 is pnorm, cell 6 of a product row is bigo, and detail column 7 is vat. Moving a
// column means changing those places too.
const QStringList kProductCols = {"CODE", "pname", "pnorm", "unit", "buyprice", "saleprice", "bigo", "etc"};
const QStringList kTraderCols = {"code",  "c_name", "u_name", "serial", "phone",  "fax", "hphone",
                                 "post",  "addr1",  "addr2",  "status", "item",   "bigo"};
const QStringList kMasterCols = {"billno", "billdate", "ccode"};
const QStringList kDetailCols = {"billno", "billseq", "pname", "unit", "quant", "price", "amount", "vat"};

// Fills the 13 cells of kTraderCols. Only the code, the name and the two address lines vary,
// because the customer tests depend on those; the other cells are the same for each customer.
QStringList trader(const char* code, const char* name, const char* addr1, const char* addr2)
{
    return {u(code), u(name), u("홍길동"), u("123-45-67890"), u("02-111-2222"), u("02-111-3333"), u("010-1234-5678"),
            u("135-080"), u(addr1), u(addr2), u("도소매"), u("문구"), u("비고")};
}

// Each test gets a database with a little existing data, a settings entry pointing at a temporary
// old folder, and a table reader that serves the in-memory tables in files. A test changes files,
// broken or the folder, queues the answers for the message boxes, calls start(), then compares
// boxes, log and database.
class OldImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection comes first because the password and the rows below are stored through
        // the database. ASSERT stops SetUp here, so later steps do not run without a server.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // Imported prices and customers are expected under office 2. The rows stored beforehand
        // also use offices 1 and 3, so a test can tell whether the import reaches beyond the login
        // office.
        g_nOfficeCode = 2;
        // The two digits after the date in the expected statement codes equal this value: 070315
        // 01 0001.
        g_sUserCode = QStringLiteral("01");
        // The password is stored for 00 while the session runs as 01, and start() still gets
        // through with it. The window's password check is therefore not tied to the code of the
        // logged-in user.
        ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), kPassword));
        // What the database holds before: a product priced in two offices,
        // the unregistered product's price of the login office, customers of
        // two offices, a statement with a line and an estimate.
        db.execText(u("INSERT INTO product_m (code, name) VALUES ('P9', '옛상품');"
                      "INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('P9', 1, 10), ('P9', 2, 20), ('000000', 2, 0);"
                      "INSERT INTO customer (code, ocode, compname) VALUES ('OLD1', 1, '옛거래처'), ('OLD2', 3, '다른지점');"
                      "INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240101000001', 1, 'OLD1', '2024-01-01');"
                      "INSERT INTO sale_d (code, seq, pname) VALUES ('240101000001', 1, '옛품목');"
                      "INSERT INTO estimate_m (code, ocode, ccode) VALUES ('240101000001', 1, 'OLD1')"));
        // snapshot() packs a whole table into one GROUP_CONCAT value. At the server's default
        // limit a long table would be cut, and two different tables could then compare as equal.
        // The setting is per session, so it has to be made on the connection that db reads with.
        db.exec("SET SESSION group_concat_max_len = 67108864");

        // The folder name holds Korean letters and a blank, so each test also runs the path
        // handling with both.
        folder = tmp.path() + u("/타리계산서 DB");
        QDir().mkpath(folder);
        // The window takes the old folder from this setting, so it has to be saved before start().
        // Tests that need a wrong or absent folder change or delete the same entry.
        settings::SaveSetting(u("세금계산서"), u("환경설정"), u("db경로"), folder);
        // Files copied from Windows keep their letter case.
        touch(QStringLiteral("DBBASIC.MDB"));
        // The touched files stay empty. They only satisfy the checks that a file exists; the table
        // contents come from the reader installed below.
        touch(QStringLiteral("dbbill.MDB"));

        // P002 stands before P001 to show that file order does not matter later. The empty unit
        // and the price 1000.5 are edge values that the main test looks for in the database as one
        // blank and 1000.500.
        files[QStringLiteral("dbbasic.mdb/product")] =
            table(kProductCols, {{u("P002"), u("볼펜"), u("0.5mm"), u(""), u("300"), u("500"), u("메모"), u("x")},
                                 {u("P001"), u("공책"), u("A4"), u("권"), u("1000.5"), u("1500"), u(""), u("y")}});
        // Each customer takes another way through the address rule: C001's first line ends with
        // its second, C002's does not contain it, and C003 has outer blanks and no second line.
        files[QStringLiteral("dbbasic.mdb/trader")] = table(
            kTraderCols, {trader("C001", "가나상사", "서울시 강남구 역삼동 123-4 5층", "5층"),
                          trader("C002", "다라상회", "서울시 강남구", "5층"), trader("C003", "마바", "  부산시 중구  ", "")});
        // Bill 7 precedes bill 3 on the same date, so numbering by file order would give other
        // codes than numbering by bill number. Bill 9 is on the next day and has no lines.
        files[QStringLiteral("dbbill.mdb/master")] =
            table(kMasterCols, {{u("7"), u("2007-03-15 00:00:00"), u("C001")},
                                {u("3"), u("2007-03-15 00:00:00"), u("C002")},
                                {u("9"), u("2007-03-16 00:00:00"), u("C001")}});
        files[QStringLiteral("dbbill.mdb/detail")] =
            table(kDetailCols, {{u("3"), u("5"), u("공책"), u("권"), u("2"), u("1000"), u("2000"), u("200")},
                                {u("3"), u("2"), u("볼펜"), u(""), u("1"), u("500"), u("500"), u("50")},
                                {u("7"), u("1"), u("연필"), u("자루"), u("3"), u("100"), u("300"), u("30")},
                                {u("12"), u("1"), u("주인없음"), u(""), u("1"), u("1"), u("1"), u("0")}});
        // The lambda captures this, so it must not outlive the fixture; TearDown takes it out
        // again. Every call is counted, including those that fail.
        mdb::SetTableReader([this](const QString& path, const QString& name, localstore::Table& out, QString* error) {
            ++reads;
            // The file name and the table name are lowered, so "DBBASIC.MDB" on disk still meets
            // the key "dbbasic.mdb/product". The folder is not part of the key.
            const QString key = QFileInfo(path).fileName().toLower() + QLatin1Char('/') + name.toLower();
            // A reason in broken wins over a table in files, so a test can make a table unreadable
            // without removing it.
            if (broken.contains(key)) {
                if (error) *error = broken.value(key);
                return false;
            }
            if (!files.contains(key)) {
                if (error) *error = QStringLiteral("'%1' 테이블이 없습니다.").arg(name);
                return false;
            }
            out = files.value(key);
            return true;
        });
    }
    void TearDown() override
    {
        // The reader refers to this fixture object and the two globals are shared by all tests in
        // the process. Leaving them set would let one test reach into a destroyed object or run
        // the next under office 2.
        mdb::SetTableReader(nullptr);
        DBClose();
        g_nOfficeCode = 1;
        g_sUserCode.clear();
    }
    void touch(const QString& name)
    {
        // Opening for writing creates the file or empties an existing one, and the destructor
        // closes it. The folder must exist already, which is why SetUp makes it first.
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Every row of the tables the import may change.
    QString snapshot()
    {
        // The order is relied on: OnlyTheTickedKindsChange splits the snapshot into lines and
        // reads 0 as product_m, 2 as customer, 3 and 4 as the statement tables and 5 as
        // estimate_m.
        const std::pair<const char*, const char*> tables[] = {
            {"product_m", "code, name, norm, unit, taxmode, classcode, regdate, lastmodify, bigo, color"},
            {"product_d", "pcode, ocode, buyprice, saleprice"},
            {"customer", "code, ocode, compname, compalias, ceoname, compsn, addr1, addr2, zipcode, part, taxmode, regdate, bigo"},
            {"sale_m", "code, ocode, ccode, dealdate, taxlistno"},
            {"sale_d", "code, seq, pname, unit, qnt, price, amount, tax"},
            {"estimate_m", "code, ccode"}};
        QString s;
        // Each table gives one line, "count:rows", with rows sorted by all listed columns so that
        // storage order cannot cause a difference. GROUP_CONCAT yields NULL for a table without
        // rows; COALESCE turns that into "0:" instead of making the whole line NULL.
        for (const auto& [t, cols] : tables)
            s += db.value(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COALESCE(GROUP_CONCAT(CONCAT_WS('|', %1) "
                                         "ORDER BY %1 SEPARATOR '#'), '')) FROM %2")
                              .arg(QString::fromLatin1(cols), QString::fromLatin1(t)))
                 + QLatin1Char('\n');
        return s;
    }
    // The query must name its single output column r. Rows are joined with '#', so the data must
    // not contain that character; a query without rows gives an empty list.
    QStringList rows(const QString& sql)
    {
        return db.value(QStringLiteral("SELECT GROUP_CONCAT(r SEPARATOR '#') FROM (%1) AS q").arg(sql))
            .split(QLatin1Char('#'), Qt::SkipEmptyParts);
    }
    // Opens the window, ticks the kinds, types the password and starts.
    std::unique_ptr<FrmImpOldVer> start(int kinds, const QString& password = kPassword, int batchRows = 500)
    {
        // Answers must be queued with presenter().answer() before this call, because btnOK_Click()
        // runs the checks, the questions and the import before it returns. The window is returned
        // so that a test can read its log or press the button again.
        auto w = std::make_unique<FrmImpOldVer>();
        // Sets how many rows go into one batch. The lost-connection test passes 1 to get enough
        // separate statements to count.
        w->setBatchRows(batchRows);
        w->show();
        // The list shows products, customers and sales in this order. The array maps list
        // positions to flags, so the test does not rely on the flags' numeric values.
        const int order[3] = {oldver::kProducts, oldver::kCustomers, oldver::kSales};
        for (int i = 0; i < 3; ++i) w->List1->item(i)->setCheckState((kinds & order[i]) ? Qt::Checked : Qt::Unchecked);
        w->txtPwd->setText(password);
        w->btnOK_Click();
        return w;
    }
    // The question before the import: what was read beside what will be deleted.
    static QString question(const char* read, const char* deleted)
    {
        return u("※작업전 데이터를 꼭 백업하세요!") + kCrLf + kCrLf + u("타리계산서 구버전 프로그램이 열려 있을 경우 닫고 시작하세요.")
               + kCrLf + u("지금 자료복사를 시작 하시겠습니까?") + kCrLf + kCrLf + u("구버전에서 읽은 자료: ") + u(read) + kCrLf
               + u(deleted);
    }
    // Empty lines are dropped, so expected logs list only lines with text.
    static QStringList logOf(const FrmImpOldVer& w) { return w.Text1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // Looks among all boxes and not just the last one. It is also the test's sign that the import
    // was carried through, since a cancelled or refused run shows another text.
    static bool completed() { return presenter().texts().contains(u("자료 복사가 완료 되었습니다.")); }

    TestDb db{QString(), true};
    QTemporaryDir tmp;
    QString folder;
    QMap<QString, localstore::Table> files;
    QMap<QString, QString> broken;   // file/table -> the reader's reason
    // Lets a test prove that a start check ended the run before any old table was opened.
    int reads = 0;
};

const int kAll = oldver::kProducts | oldver::kCustomers | oldver::kSales;

TEST_F(OldImportTest, EveryTickedKindIsReplacedAndASecondRunGivesTheSameData)
{
    // The clock must stand still over both runs: regdate and lastmodify come from it, and the
    // closing snapshot comparison would fail if a second passed in between.
    const NowOverride now(kNow);
    // One answer serves two boxes, as the closing message has only an OK button.
    presenter().answer({msg::vbYes});
    auto w = start(kAll);

    const auto boxes = presenter().boxes();
    // ASSERT, because the lines below index into boxes. On failure it prints the texts that were
    // shown, which usually names the cause.
    ASSERT_EQ(boxes.size(), 2) << presenter().texts().join(QLatin1Char('\n')).toStdString();
    // The count of read lines is 4 and still includes the line of bill 12, which is dropped later.
    // On the deleting side the unregistered product 000000 is not counted, so the stored products
    // are 1.
    EXPECT_EQ(boxes[0].text, question("상품 2건, 거래처 3건, 거래명세표 3건(품목 4건)", "상품 1건, 거래처 2건, 거래명세표 1건이 삭제됩니다."));
    // The second button of a Yes/No box is No, so pressing Enter without reading does not start
    // the deletion.
    EXPECT_EQ(boxes[0].style, msg::vbYesNo | msg::vbQuestion | msg::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, u("자료 복사가 완료 되었습니다."));
    EXPECT_EQ(boxes[1].style, msg::vbOKOnly);

    // Products: all but the unregistered one replaced; an empty unit is one
    // blank; prices only for the login office; no price row of a deleted product.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', code, name, norm, CONCAT('[', unit, ']'), classcode, taxmode, "
                                  "regdate, lastmodify, bigo) AS r FROM product_m ORDER BY code")),
              QStringList({u("000000|미등록상품||[]|0001|1|||"), u("P001|공책|A4|[권]|0001|1|2024-05-06|2024-05-06 07:08:09|"),
                           u("P002|볼펜|0.5mm|[ ]|0001|1|2024-05-06|2024-05-06 07:08:09|메모")}));
    // P9 had prices in offices 1 and 2 and both are gone, although the login office is 2. The
    // price row of 000000 stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', pcode, ocode, buyprice, saleprice) AS r FROM product_d ORDER BY pcode, ocode")),
              QStringList({u("000000|2|0.000|0.000"), u("P001|2|1000.500|1500.000"), u("P002|2|300.000|500.000")}));
    // Customers of every office replaced by the old ones, in the login office, by the address rule.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', code, ocode, compname, compalias, addr1, addr2, part, taxmode, regdate) "
                                  "AS r FROM customer ORDER BY code")),
              QStringList({u("C001|2|가나상사|가나상사|서울시 강남구 역삼동 123-4|5층|1|1|2024-05-06"),
                           u("C002|2|다라상회|다라상회|서울시 강남구||1|1|2024-05-06"),
                           u("C003|2|마바|마바|부산시 중구||1|1|2024-05-06")}));
    // Statements numbered per date in bill-number order, lines from 1 in line-number order.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', code, ocode, ccode, dealdate) AS r FROM sale_m ORDER BY code")),
              QStringList({u("070315010001|2|C002|2007-03-15"), u("070315010002|2|C001|2007-03-15"),
                           u("070316010001|2|C001|2007-03-16")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', code, seq, pname, CONCAT('[', unit, ']'), qnt, price, amount, tax) "
                                  "AS r FROM sale_d ORDER BY code, seq")),
              QStringList({u("070315010001|1|볼펜|[]|1.000|500.000|500.000|50.000"),
                           u("070315010001|2|공책|[권]|2.000|1000.000|2000.000|200.000"),
                           u("070315010002|1|연필|[자루]|3.000|100.000|300.000|30.000")}));
    // Customer OLD1 has been deleted by now, yet the estimate keeps its code: the import leaves
    // estimates alone even when every kind is ticked.
    EXPECT_EQ(db.value(QStringLiteral("SELECT ccode FROM estimate_m")), QStringLiteral("OLD1"));

    // The whole log is compared, order included. For each old table, saved and left out add up to
    // read, as in detail with 4 = 3 + 1, and the line left out is named by its row in the old
    // table and its keys.
    EXPECT_EQ(logOf(*w), QStringList({kSep, u("작업 시작"), kSep, u("상품 2건 복사 완료"), u("product: 읽음 2 / 저장 2 / 제외 0"),
                                      u("거래처 3건 복사 완료"), u("trader: 읽음 3 / 저장 3 / 제외 0"), u("명세표 3건 복사 완료"),
                                      u("master: 읽음 3 / 저장 3 / 제외 0"), u("detail: 읽음 4 / 저장 3 / 제외 1"),
                                      u("명세표가 없어 가져오지 않은 품목 1건:"), u("  detail 4행 (billno '12') billseq '1'"), kSep,
                                      u("자료 복사 완료"), kSep}));

    // Again: the same data, the serials starting at 0001 again.
    const QString first = snapshot();
    // Clears the boxes of the first run, so that value(0) below is the second run's question.
    presenter().reset();
    presenter().answer({msg::vbYes});
    start(kAll);
    EXPECT_TRUE(completed());
    // The deleted side now counts what the first run stored: 2 products, 3 customers and 3
    // statements, where it was 1, 2 and 1 before.
    EXPECT_EQ(presenter().boxes().value(0).text,
              question("상품 2건, 거래처 3건, 거래명세표 3건(품목 4건)", "상품 2건, 거래처 3건, 거래명세표 3건이 삭제됩니다."));
    EXPECT_EQ(snapshot(), first);
}

TEST_F(OldImportTest, OnlyTheTickedKindsChange)
{
    struct Case {
        const char* what;
        int kinds;
        const char* read;
        const char* deleted;
        bool products, customers, statements;
    };
    // The cases share one database and run in this order. Neither ticks statements, so statements
    // is false in both.
    const Case cases[] = {
        {"customers only: statements and estimates keep their customer codes", oldver::kCustomers, "거래처 3건",
         "거래처 2건이 삭제됩니다.", false, true, false},
        {"products only", oldver::kProducts, "상품 2건", "상품 1건이 삭제됩니다.", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = snapshot();
        // Splits the snapshot into one entry per table; the indexes below follow the order of the
        // table list in snapshot().
        const QStringList was = before.split(QLatin1Char('\n'));
        presenter().reset();
        presenter().answer({msg::vbYes});
        start(c.kinds);
        EXPECT_TRUE(completed());
        EXPECT_EQ(presenter().boxes().value(0).text, question(c.read, c.deleted));
        const QStringList now = snapshot().split(QLatin1Char('\n'));
        // Compares "has changed" with "should have changed", so the check fails both when a ticked
        // kind stays as it was and when one that is not ticked is touched.
        EXPECT_EQ(now[0] != was[0], c.products);
        EXPECT_EQ(now[2] != was[2], c.customers);
        // Both statement tables must be unchanged, including the customer code OLD1, even in the
        // case that deletes that customer.
        EXPECT_EQ(now[3] == was[3] && now[4] == was[4], !c.statements);
        EXPECT_EQ(now[5], was[5]);
        // Undo for the next case.
        db.execText(u("DELETE FROM customer; DELETE FROM product_m WHERE code <> '000000';"
                      "INSERT INTO product_m (code, name) VALUES ('P9', '옛상품');"
                      "INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('P9', 1, 10), ('P9', 2, 20);"
                      "INSERT INTO customer (code, ocode, compname) VALUES ('OLD1', 1, '옛거래처'), ('OLD2', 3, '다른지점')"));
    }
}

// A damaged old file can read as tables without rows. Such a read replaces
// nothing the database holds unless the user confirms that emptiness (the
// question's default is No); the question then shows the counts.
TEST_F(OldImportTest, TablesThatReadEmptyReplaceNothingUnlessThatIsConfirmed)
{
    // All kinds that read empty are named in one question, together with what is stored of each,
    // so the user answers once and not per kind.
    const QString emptyAll = u("구버전 파일에서 읽은 상품, 거래처, 거래명세표 자료가 한 건도 없습니다. 파일이 손상되었을 수 있습니다.")
                             + kCrLf + kCrLf + u("계속하면 지금 있는 상품 1건, 거래처 2건, 거래명세표 1건이 삭제되고 빈 자료로 바뀝니다.")
                             + kCrLf + u("정말 빈 자료로 바꾸시겠습니까?");
    const QString cancelled = u("자료 복사를 취소했습니다. 데이터베이스는 작업 전과 같습니다.");
    // Only the rows go; the column lists stay. Otherwise the check for missing columns would
    // refuse the file before its emptiness mattered.
    for (const char* t : {"dbbasic.mdb/product", "dbbasic.mdb/trader", "dbbill.mdb/master", "dbbill.mdb/detail"})
        files[QString::fromLatin1(t)].rows.clear();
    const QString before = snapshot();

    // No (also the default): nothing changes, and the user hears so.
    presenter().answer({msg::vbNo});
    start(kAll);
    ASSERT_EQ(presenter().boxes().size(), 2) << presenter().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(presenter().boxes()[0].text, emptyAll);
    // No is the default here too, so a careless Enter keeps the data.
    EXPECT_EQ(presenter().boxes()[0].style, msg::vbYesNo | msg::vbQuestion | msg::vbDefaultButton2);
    EXPECT_EQ(presenter().boxes()[1].text, cancelled);
    EXPECT_EQ(snapshot(), before);

    // Confirmed, then not started: still nothing changes.
    presenter().reset();
    // The first answer goes to the question about emptiness, the second to the usual start
    // question that follows it.
    presenter().answer({msg::vbYes, msg::vbNo});
    start(kAll);
    // Refusing at the start question ends quietly with two boxes in all, whereas refusing the
    // emptiness is followed by a message that nothing was changed.
    ASSERT_EQ(presenter().boxes().size(), 2);
    EXPECT_EQ(presenter().boxes()[1].text,
              question("상품 0건, 거래처 0건, 거래명세표 0건(품목 0건)", "상품 1건, 거래처 2건, 거래명세표 1건이 삭제됩니다."));
    EXPECT_EQ(snapshot(), before);

    // Confirmed and started: the kinds are emptied as the old files say.
    presenter().reset();
    presenter().answer({msg::vbYes, msg::vbYes});
    start(kAll);
    EXPECT_TRUE(completed());
    // 000000 is left out of the count because the import never deletes the unregistered product.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM product_m WHERE code <> '000000'"), QStringLiteral("0"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer"), QStringLiteral("0"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sale_m"), QStringLiteral("0"));
}

// Only what reads empty over rows is asked about: statements read without a
// single line where the database holds lines; an old table that reads empty
// where the database holds none of its kind is no question.
TEST_F(OldImportTest, OnlyAnEmptyReadOverRowsIsAskedAbout)
{
    // The masters keep their rows, so the statements themselves do not read empty, only their
    // lines do.
    files[QStringLiteral("dbbill.mdb/detail")].rows.clear();
    files[QStringLiteral("dbbasic.mdb/product")].rows.clear();
    // With only 000000 left the database counts as having no products, so the empty product table
    // is not mentioned in the question below.
    db.execText(u("DELETE FROM product_m WHERE code <> '000000'"));
    const QString before = snapshot();
    presenter().answer({msg::vbNo});
    start(kAll);
    ASSERT_EQ(presenter().boxes().size(), 2);
    EXPECT_EQ(presenter().boxes()[0].text,
              u("구버전 파일에서 읽은 거래명세표 품목 자료가 한 건도 없습니다. 파일이 손상되었을 수 있습니다.") + kCrLf + kCrLf
                  + u("계속하면 지금 있는 거래명세표 품목 1건이 삭제되고 빈 자료로 바뀝니다.") + kCrLf
                  + u("정말 빈 자료로 바꾸시겠습니까?"));
    EXPECT_EQ(snapshot(), before);
}

// Each case breaks one condition, and one message with no table read shows that the run stopped
// there. The cases are not undone: the removed dbbill.MDB stays away, which does not matter to the
// later ones because they tick only products.
TEST_F(OldImportTest, StartChecksComeInOrderAndChangeNothing)
{
    struct Case {
        const char* what;
        const char* password;
        int kinds;
        std::function<void()> arrange;
        QString message;
    };
    // Lives outside the loop because a lambda captures it by reference and the expected message
    // contains it as well.
    const QString missing = tmp.path() + u("/없는 폴더");
    // The first case has a wrong password and nothing ticked at once; getting the password message
    // proves that the password is checked first. With the setting deleted the path in the message
    // is simply empty.
    const Case cases[] = {
        {"a wrong password before the ticks are looked at", "admin-pw", 0, [] {}, u("로그인 암호가 일치하지 않습니다.")},
        {"nothing ticked", "Admin-Pw", 0, [] {}, u("복사할 자료를 선택하세요.(상품, 거래처등)")},
        {"statements without customers", "Admin-Pw", oldver::kSales | oldver::kProducts, [] {},
         u("거래명세서나 세금계산서 복사시 거래처도 같이 복사해야 됩니다.")},
        {"statements without dbBill.mdb", "Admin-Pw", kAll, [&] { QFile::remove(folder + u("/dbbill.MDB")); },
         u("거래명세표 자료를 옮기기 위해선 구버전(타리계산서1)을 최종판으로 업그레이드 하세요.")},
        {"no old folder", "Admin-Pw", oldver::kProducts,
         [&] { settings::SaveSetting(u("세금계산서"), u("환경설정"), u("db경로"), missing); },
         u("구버전 DB를 찾을 수 없습니다.") + kCrLf + u("경로: ") + missing},
        {"the folder never set", "Admin-Pw", oldver::kProducts,
         [] { settings::DeleteSetting(u("세금계산서"), u("환경설정"), u("db경로")); },
         u("구버전 DB를 찾을 수 없습니다.") + kCrLf + u("경로: ")},
    };
    const QString before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        presenter().reset();
        // The counter belongs to the fixture and is set back per case, so a read made by one case
        // is not charged to the next.
        reads = 0;
        auto w = start(c.kinds, u(c.password));
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, c.message);
        EXPECT_EQ(msg::iconOf(presenter().last().style), msg::vbInformation);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(OldImportTest, ThreeWrongPasswordsCloseTheWindow)
{
    // start() already presses the button once, so this is the first wrong attempt. The presses
    // below are the second, which leaves the window open, and the third, which shows its message
    // and then closes it.
    auto w = start(kAll, QStringLiteral("wrong"));
    w->txtPwd->setText(QStringLiteral("ADMIN-PW"));   // letter case counts
    w->btnOK_Click();
    EXPECT_TRUE(w->isVisible());
    w->btnOK_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(presenter().texts(), QStringList(3, u("로그인 암호가 일치하지 않습니다.")));
    // A new window counts from 0.
    presenter().reset();
    auto again = start(kAll, QStringLiteral("wrong"));
    EXPECT_TRUE(again->isVisible());
}

TEST_F(OldImportTest, ASourceThatCannotBeReadIsNamedAndNothingChanges)
{
    struct Case {
        const char* what;
        int kinds;
        std::function<void()> arrange;
        QString detail;
    };
    // Each arrange damages one thing in an otherwise good set. The messages use the program's
    // spelling of the file name, "dbbasic.mdb" or "dbBill.mdb", and not the letter case found on
    // disk.
    const Case cases[] = {
        {"no dbbasic.mdb", oldver::kProducts, [&] { QFile::remove(folder + u("/DBBASIC.MDB")); },
         u("'dbbasic.mdb' 파일이 없습니다.") + kCrLf + u("경로: ") + folder},
        {"a file that cannot be opened", oldver::kProducts,
         [&] { broken[u("dbbasic.mdb/product")] = u("'DBBASIC.MDB' 파일을 열 수 없습니다."); },
         u("'dbbasic.mdb' 파일의 'product' 테이블을 읽을 수 없습니다.") + kCrLf + u("'DBBASIC.MDB' 파일을 열 수 없습니다.")},
        {"no trader table, products read before it", oldver::kProducts | oldver::kCustomers,
         [&] { files.remove(u("dbbasic.mdb/trader")); },
         u("'dbbasic.mdb' 파일의 'trader' 테이블을 읽을 수 없습니다.") + kCrLf + u("'trader' 테이블이 없습니다.")},
        {"a missing column", oldver::kProducts, [&] { files[u("dbbasic.mdb/product")].columns[2] = u("spec"); },
         u("'dbbasic.mdb' 파일의 'product' 테이블에 'pnorm' 열이 없습니다.")},
        {"no detail table", kAll, [&] { files.remove(u("dbbill.mdb/detail")); },
         u("'dbBill.mdb' 파일의 'detail' 테이블을 읽을 수 없습니다.") + kCrLf + u("'detail' 테이블이 없습니다.")},
        {"a missing line column", kAll, [&] { files[u("dbbill.mdb/detail")].columns[7] = u("tax"); },
         u("'dbBill.mdb' 파일의 'detail' 테이블에 'vat' 열이 없습니다.")},
    };
    const QString before = snapshot();
    // A copy of the good tables, taken before the first case. The arranges edit files in place, so
    // without the copy each case would also carry the damage of the earlier ones.
    const auto sound = files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = sound;
        broken.clear();
        // The first case deletes this file; making it again lets the later cases get past the file
        // check to the fault they are about.
        touch(QStringLiteral("DBBASIC.MDB"));
        c.arrange();
        presenter().reset();
        start(c.kinds);
        // Only one box means that the start question was never asked: every ticked table is read
        // and checked before the user is asked to confirm.
        ASSERT_EQ(presenter().count(), 1) << presenter().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(presenter().last().text, u("구버전 자료를 읽을 수 없습니다.") + kCrLf + c.detail + kCrLf + kCrLf
                                               + u("데이터베이스는 바뀌지 않았습니다."));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(OldImportTest, RowsThatCannotGoInAreListedAndNothingChanges)
{
    // 'a01' and 'A01 ' count as the same code, so letter case and a trailing blank do not tell
    // codes apart. In the last row "1,000" is accepted as a number, and only "천원" in the next
    // column is reported.
    files[u("dbbasic.mdb/product")] =
        table(kProductCols, {{u("a01"), u("가"), u(""), u(""), u("1"), u("1"), u(""), u("")},
                             {u("A01 "), u("나"), u(""), u(""), u("1"), u("1"), u(""), u("")},
                             {u("000000"), u("미등록"), u(""), u(""), u("0"), u("0"), u(""), u("")},
                             {u(" "), u("빈코드"), u(""), u(""), u("0"), u("0"), u(""), u("")},
                             {u("1234567"), u("긴코드"), u(""), u(""), u("0"), u("0"), u(""), u("")},
                             {u("B01"), u("값"), u(""), u(""), u("1,000"), u("천원"), u(""), u("")}});
    // Row 2 is refused for its customer code but still holds bill number 2, which is why '2 ' in
    // row 3 is reported as its duplicate.
    files[u("dbbill.mdb/master")] = table(kMasterCols, {{u("1"), u("2007-02-30"), u("C001")},
                                                        {u("2"), u("2007-03-01"), u("C0000001")},
                                                        {u("2 "), u("2007-03-01"), u("C001")},
                                                        {u(""), u("2007-03-01"), u("C001")}});
    // This line has an unreadable quantity, but it is not in the first list below because its
    // statement, bill 2, is refused there. It shows up once that bill is good.
    files[u("dbbill.mdb/detail")] = table(kDetailCols, {{u("2"), u("1"), u("품목"), u(""), u("1.5.0"), u("1"), u("1"), u("0")}});
    const QString before = snapshot();
    start(kAll);
    const QStringList expected = {
        u("product 2행 (code 'A01 '): 코드가 1행과 같습니다."),
        u("product 3행 (code '000000'): 000000은 미등록 상품의 코드로 그대로 남습니다."),
        u("product 4행 (code ' '): 코드가 비어 있습니다."),
        u("product 5행 (code '1234567'): 코드가 6자리를 넘습니다."),
        u("product 6행 (code 'B01'): saleprice 값 '천원'은(는) 숫자가 아닙니다."),
        u("master 1행 (billno '1'): 날짜 '2007-02-30'을(를) 읽을 수 없습니다."),
        u("master 2행 (billno '2'): 거래처 코드 'C0000001'이(가) 6자리를 넘습니다."),
        u("master 3행 (billno '2 '): 명세표 번호가 2행과 같습니다."),
        u("master 4행 (billno ''): 명세표 번호가 비어 있습니다."),
    };
    QString text = u("구버전 자료 중 9건은 가져올 수 없습니다.") + kCrLf;
    for (const QString& e : expected) text += u(" - ") + e + kCrLf;
    text += kCrLf + u("데이터베이스는 바뀌지 않았습니다. 구버전 자료를 고친 뒤 다시 시작하세요.");
    // One box only: the import is refused before the start question, so a user cannot confirm a
    // partial import.
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, text);
    EXPECT_EQ(snapshot(), before);

    // A line with a number that does not read, and more rows than the message lists.
    QList<QStringList> many;
    // Makes 25 products with a buyprice that is not a number, more than the message has room for.
    for (int i = 1; i <= 25; ++i) many << QStringList{u("X%1").arg(i), u("이름"), u(""), u(""), u("값%1").arg(i), u("1"), u(""), u("")};
    files[u("dbbasic.mdb/product")] = table(kProductCols, many);
    files[u("dbbill.mdb/master")] = table(kMasterCols, {{u("2"), u("2007-03-01"), u("C001")}});
    presenter().reset();
    start(kAll);
    const QStringList lines = presenter().last().text.split(kCrLf);
    // 25 products plus the line of bill 2 make 26. The message lists 20 of them and sums up the
    // other 6 in its last entry.
    EXPECT_EQ(lines.first(), u("구버전 자료 중 26건은 가져올 수 없습니다."));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ - "))).size(), 20);
    EXPECT_TRUE(lines.contains(u(" … 외 6건")));
    EXPECT_EQ(snapshot(), before);
    presenter().reset();
    // With no products in the way, the first entry after the heading is the detail line, now that
    // its statement can be imported.
    files[u("dbbasic.mdb/product")] = table(kProductCols, {});
    start(kAll);
    EXPECT_EQ(presenter().last().text.split(kCrLf).value(1),
              u(" - detail 1행 (billno '2') billseq '1': quant 값 '1.5.0'은(는) 숫자가 아닙니다."));
}

TEST_F(OldImportTest, DatesOfEveryFormBecomeTheDealDate)
{
    // Bills 1 and 4 share a date. Bill 4 at 08:00 gets serial 0001 and bill 1 at 13:45 gets 0002,
    // so the time of day ranks above the bill number. None of the codes C1 to C5 is among the
    // imported customers, and the statements still go in.
    files[u("dbbill.mdb/master")] = table(kMasterCols, {{u("1"), u("2007-03-15 13:45:00"), u("C1")},
                                                        {u("2"), u("2007/3/5"), u("C2")},
                                                        {u("3"), u("20071231"), u("C3")},
                                                        {u("4"), u("2007-03-15T08:00"), u("C4")},
                                                        {u("5"), u(" 2008-02-29 "), u("C5")}});
    presenter().answer({msg::vbYes});
    start(kAll);
    ASSERT_TRUE(completed()) << presenter().texts().join(QLatin1Char('\n')).toStdString();
    // On one date, the earlier time of day comes first.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCAT_WS('|', code, dealdate, ccode) AS r FROM sale_m ORDER BY code")),
              QStringList({u("070305010001|2007-03-05|C2"), u("070315010001|2007-03-15|C4"), u("070315010002|2007-03-15|C1"),
                           u("071231010001|2007-12-31|C3"), u("080229010001|2008-02-29|C5")}));
}

TEST(OldDate, FormsTheOldFilesHold)
{
    struct Case {
        const char* text;
        QDate date;
        QTime time;
    };
    // A missing time means midnight, one-digit months, days and hours are accepted, and a fraction
    // of a second is dropped: 23:59:59.5 gives 23:59:59.
    const Case good[] = {
        {"2007-03-15", QDate(2007, 3, 15), QTime(0, 0)},
        {"2007-03-15 00:00:00", QDate(2007, 3, 15), QTime(0, 0)},
        {"2007/03/15 13:45", QDate(2007, 3, 15), QTime(13, 45)},
        {"20070315", QDate(2007, 3, 15), QTime(0, 0)},
        {"20070315 9:05:30", QDate(2007, 3, 15), QTime(9, 5, 30)},
        {"2007-3-5T23:59:59.5", QDate(2007, 3, 5), QTime(23, 59, 59)},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        QDate d;
        QTime t;
        ASSERT_TRUE(oldver::ParseOldDate(u(c.text), &d, &t));
        EXPECT_EQ(d, c.date);
        EXPECT_EQ(t, c.time);
    }
    // These are refused as a whole: a day that does not exist, day-first order, dots, mixed
    // separators, a two-digit year, hour 25 and trailing text. A good date does not rescue a bad
    // time.
    for (const char* bad : {"", "2007-02-30", "15/03/2007", "2007.03.15", "2007-03/15", "070315", "2007-03-15 25:00", "2007-03-15x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(oldver::ParseOldDate(u(bad), nullptr));
    }
}

TEST(OldAddress, TheDetailLineIsCutFromTheWholeAddress)
{
    struct Case {
        const char *a1, *a2, *want1, *want2;
    };
    // In the fourth case both lines are trimmed first, giving "서울시 5층" and "5층"; the second is
    // then cut from the end of the first, and the blank before it goes too. Where both lines are
    // equal, the first becomes empty and the second stays.
    const Case cases[] = {
        {"서울시 강남구 역삼동 123-4 5층", "5층", "서울시 강남구 역삼동 123-4", "5층"},
        {"서울시 강남구", "5층", "서울시 강남구", ""},
        {"  서울시 강남구  ", "", "서울시 강남구", ""},
        {" 서울시 5층 ", " 5층 ", "서울시", "5층"},
        {"5층", "5층", "", "5층"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        // ApplyAddressRule() changes both strings in place, so each case works on its own copies.
        QString a1 = u(c.a1), a2 = u(c.a2);
        oldver::ApplyAddressRule(a1, a2);
        EXPECT_EQ(a1, u(c.want1));
        EXPECT_EQ(a2, u(c.want2));
    }
}

TEST_F(OldImportTest, TenThousandStatementsOnOneDateAreOneTooMany)
{
    QList<QStringList> masters;
    // The serial in a statement code has four digits, so one date holds at most 9999 statements
    // and bill 10000 is the first that gets no code.
    for (int i = 1; i <= 10000; ++i) masters << QStringList{QString::number(i), u("2007-03-15"), u("C001")};
    files[u("dbbill.mdb/master")] = table(kMasterCols, masters);
    files[u("dbbill.mdb/detail")] = table(kDetailCols, {});
    const QString before = snapshot();
    start(kAll);
    // The lines also read empty over a stored line here, yet only the refusal is shown: rows that
    // cannot go in end the run before the question about emptiness.
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text.split(kCrLf).mid(0, 2),
              QStringList({u("구버전 자료 중 1건은 가져올 수 없습니다."),
                           u(" - master 10000행 (billno '10000'): 2007-03-15의 명세표가 9999건을 넘습니다.")}));
    EXPECT_EQ(snapshot(), before);

    // 9,999 fit, the last with serial 9999 (statements without lines: their
    // emptiness over the stored line is confirmed first).
    masters.removeLast();
    files[u("dbbill.mdb/master")] = table(kMasterCols, masters);
    presenter().reset();
    // The first Yes accepts that the lines are empty, the second starts the import.
    presenter().answer({msg::vbYes, msg::vbYes});
    start(kAll);
    EXPECT_TRUE(completed());
    EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(code) FROM sale_m")), QStringLiteral("070315019999"));
}

TEST_F(OldImportTest, EmptyNumbersImportAsZeroAndTheRowsAreNamed)
{
    // An empty buyprice becomes 0, while an empty name is kept as it is and is not reported. The
    // detail row below leaves its vat empty in the same way.
    files[u("dbbasic.mdb/product")] = table(kProductCols, {{u("P001"), u(""), u(""), u("개"), u(""), u("500"), u(""), u("")}});
    files[u("dbbill.mdb/detail")] =
        table(kDetailCols, {{u("3"), u("1"), u("공책"), u(""), u("2"), u("1000"), u("2000"), u("")}});
    presenter().answer({msg::vbYes});
    auto w = start(kAll);
    ASSERT_TRUE(completed());
    EXPECT_EQ(db.value(QStringLiteral("SELECT CONCAT_WS('|', buyprice, saleprice, name) FROM product_d JOIN product_m ON code = pcode "
                                      "WHERE pcode = 'P001'")),
              QStringLiteral("0.000|500.000|"));
    // Bill 3 is the first of its date, so its line is found under serial 0001.
    EXPECT_EQ(db.value(QStringLiteral("SELECT tax FROM sale_d WHERE code = '070315010001'")), QStringLiteral("0.000"));
    const QStringList log = logOf(*w);
    // Finds the heading first and checks that it is there, so that the two lines after it can be
    // compared wherever the block stands in the log.
    const int at = int(log.indexOf(u("빈 숫자를 0으로 가져온 행 2건:")));
    ASSERT_GE(at, 0) << log.join(QLatin1Char('\n')).toStdString();
    // Each row is named with the columns that were empty, products before lines.
    EXPECT_EQ(log.mid(at + 1, 2), QStringList({u("  product 1행 (code 'P001'): buyprice"),
                                               u("  detail 1행 (billno '3') billseq '1': vat")}));
}

TEST_F(OldImportTest, ALineTheServerRefusesUndoesTheWholeImport)
{
    // The trigger refuses one line, the third row of detail. Lines are stored after products,
    // customers and statements, so a good deal has been written by then and must be undone.
    db.exec("CREATE TRIGGER refuse_line BEFORE INSERT ON sale_d FOR EACH ROW "
            "IF NEW.pname = X'BFACC7CA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'line refused by the test'; END IF");
    const QString before = snapshot();
    presenter().answer({msg::vbYes});
    auto w = start(kAll);
    EXPECT_FALSE(completed());
    // The message joins the server's error with the place in the old file, so the user can find
    // the row without knowing the new tables.
    EXPECT_EQ(presenter().last().text, u("Error 1644 (line refused by the test)") + kCrLf
                                           + u("원본: detail 3행 (billno '7') billseq '1'") + kCrLf + kCrLf
                                           + u("자료 복사를 취소했습니다. 데이터베이스는 작업 전과 같습니다."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(logOf(*w).contains(u("자료 복사 완료")));
    EXPECT_EQ(logOf(*w).last(), u("자료 복사를 취소했습니다. 데이터베이스는 작업 전과 같습니다."));

    // A value the column cannot hold: the server names the row of the batch.
    db.exec("DROP TRIGGER refuse_line");
    // Row index 1 is P001, the second row of the old table, and cell 6 is its bigo; 60 characters
    // are too long for that column.
    files[u("dbbasic.mdb/product")].rows[1][6] = QString(60, QLatin1Char('x'));
    presenter().reset();
    presenter().answer({msg::vbYes});
    start(kAll);
    EXPECT_FALSE(completed());
    // The server counts rows within the batch and says row 1, while the message names product row
    // 2. The two differ because P001 is second in the file but first in the order it is sent, so
    // the import has to translate the position.
    EXPECT_TRUE(presenter().last().text.startsWith(u("Error 1406 (Data too long for column 'bigo' at row 1)") + kCrLf
                                                   + u("원본: product 2행 (code 'P001')")))
        << presenter().last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
}

// A deadlock (on a cluster: a certification failure) undoes the import's
// first run, which is made again as a whole: the log tells the run that
// counted, once.
TEST_F(OldImportTest, ARunUndoneByADeadlockLeavesNothingInTheLog)
{
    // Aria tables take no part in transactions, so the flag set by the trigger survives the
    // rollback. In a transactional table it would return to 0 and the trigger would refuse every
    // further run as well.
    db.exec("CREATE TABLE once (n INT) ENGINE=Aria");
    db.exec("INSERT INTO once VALUES (0)");
    // Raises the deadlock error number and SQL state at the first line inserted. By then the
    // products of that run have already been imported, so their log line would appear twice if the
    // undone run were kept.
    db.exec("CREATE TRIGGER deadlock_once BEFORE INSERT ON sale_d FOR EACH ROW "
            "IF (SELECT n FROM once) = 0 THEN UPDATE once SET n = 1; "
            "SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found when trying to get lock'; END IF");
    // A single Yes is enough: the repeated run does not ask the user again.
    presenter().answer({msg::vbYes});
    auto w = start(kAll);
    EXPECT_TRUE(completed());
    EXPECT_EQ(db.value(QStringLiteral("SELECT n FROM once")), QStringLiteral("1"));
    const QStringList log = logOf(*w);
    EXPECT_EQ(log.count(u("상품 2건 복사 완료")), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.count(u("자료 복사 완료")), 1);
}

TEST_F(OldImportTest, ALostConnectionUndoesEverythingAndNothingIsSentAfterIt)
{
    // With a batch size of 1 these 150 products take more than 100 statements, so the connection
    // is cut while the import is still under way.
    QList<QStringList> products;
    for (int i = 1; i <= 150; ++i)
        products << QStringList{QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')), u("상품"), u(""), u("개"), u("1"), u("2"), u(""), u("")};
    files[u("dbbasic.mdb/product")] = table(kProductCols, products);
    const QString before = snapshot();
    presenter().answer({msg::vbYes});

    int sent = 0, afterKill = 0;
    bool killed = false;
    // The id of the connection the import writes on, taken before the start. The KILL itself is
    // sent through db, so it is not seen by the observer.
    const long thread = WriteDB().thread_id();
    // The observer sees each statement passing through cMySQL. It is a shared hook, so the earlier
    // one is kept and put back after the run; this one refers to local variables that end with the
    // test.
    auto previous = cMySQL::setStatementObserver([&](const QString&) {
        if (killed) ++afterKill;
        // Cuts the connection at the 100th statement. The flag is set after the KILL, so afterKill
        // counts just the statements that come later.
        if (++sent == 100 && !killed) {
            db.exec(QByteArray("KILL ") + QByteArray::number(qlonglong(thread)));
            killed = true;
        }
    });
    auto w = start(kAll, kPassword, 1);
    cMySQL::setStatementObserver(previous);

    ASSERT_TRUE(killed);
    EXPECT_EQ(afterKill, 0);   // nothing after the statement the kill met, no ROLLBACK on the dead link
    EXPECT_FALSE(completed());
    EXPECT_TRUE(presenter().last().text.endsWith(u("자료 복사를 취소했습니다. 데이터베이스는 작업 전과 같습니다.")));
    // The client reports either a connection lost during the query or a server gone away,
    // depending on when it notices the cut, so both numbers are accepted.
    EXPECT_TRUE(presenter().last().text.startsWith(u("Error 2013 (")) || presenter().last().text.startsWith(u("Error 2006 (")))
        << presenter().last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
    // The next statement runs on a new connection.
    EXPECT_EQ(GetSQLCount(QStringLiteral("product_m")), 2);
}

// A damaged old file ends the reader's process (the catalogue's usage map of
// Debian's Access 97 sample pointed past the file): the import names the file,
// changes nothing, and the program goes on.
TEST_F(OldImportTest, ADamagedOldFileIsRefusedWithItsNameAndChangesNothing)
{
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QByteArray bytes = AccessSampleWithBrokenCatalog();
    if (bytes.isEmpty()) GTEST_SKIP() << "no sample Access file";
    // Takes out the fixture's reader, so the real one opens the file written below.
    mdb::SetTableReader(nullptr);
    // The empty DBBASIC.MDB must go. Otherwise the folder would hold two files whose names differ
    // only in letter case, and the import could pick the empty one.
    QFile::remove(folder + u("/DBBASIC.MDB"));
    const QString path = folder + u("/DbBasic.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    const QString before = snapshot();
    start(oldver::kProducts);
    ASSERT_EQ(presenter().count(), 1);
    // Signal 11 means that the reading process crashed, and the test program is still running to
    // report it. The reader's own part of the message gives the full path as found on disk, unlike
    // the line before it.
    EXPECT_TRUE(presenter().last().text.startsWith(
        u("구버전 자료를 읽을 수 없습니다.") + kCrLf + u("'dbbasic.mdb' 파일의 'product' 테이블을 읽을 수 없습니다.") + kCrLf
        + u("'%1' 파일을 읽을 수 없습니다: 읽기가 비정상적으로 끝났습니다 (신호 11). 파일이 손상되었을 수 있습니다.").arg(path)))
        << presenter().last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
}

// Debian's Free Pascal package ships an Access 97 file with none of the old
// tables: the real reader finds the file by its name and names the table it lacks.
TEST_F(OldImportTest, TheRealReaderOnTheFreePascalSampleNamesTheMissingTable)
{
    // Both skips depend on the machine: without mdbtools in the build or without the packaged
    // sample there is nothing to read, and the test is reported as skipped and not as failed.
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QString gz = QStringLiteral("/usr/share/doc/fp-units-db/3.2.2/examples/odbc/testodbc.mdb.gz");
    if (!QFile::exists(gz)) GTEST_SKIP() << "no sample Access file";
    mdb::SetTableReader(nullptr);
    QFile::remove(folder + u("/DBBASIC.MDB"));
    QProcess gunzip;
    // gunzip -c writes to its standard output, which goes straight into the old folder; the
    // packaged file itself stays as it is.
    gunzip.setStandardOutputFile(folder + u("/DbBasic.mdb"));
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), gz});
    ASSERT_TRUE(gunzip.waitForFinished(10000));
    const QString before = snapshot();
    start(oldver::kProducts);
    ASSERT_EQ(presenter().count(), 1);
    // Compares only the start of the text. It shows that the file was found under another letter
    // case and opened, since the reason given is the missing table and not the file.
    EXPECT_TRUE(presenter().last().text.startsWith(u("구버전 자료를 읽을 수 없습니다.") + kCrLf
                                                   + u("'dbbasic.mdb' 파일의 'product' 테이블을 읽을 수 없습니다.") + kCrLf
                                                   + u("'product' 테이블이 없습니다.")))
        << presenter().last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
