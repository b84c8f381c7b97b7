// The query and numbering helpers against the real test server.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/HexText.h"
#include "core/db/modMySQL_Func.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

// Gives each test a database of its own, with the program's connection opened on it by DBInit.
// Statements sent through db bypass the helpers under test, so they can prepare data and confirm
// results independently.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sAppName = QStringLiteral("앱제목");
        // A fatal failure here keeps the test body from running without a connection.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // The binary collation compares codes by exact character, and the primary key is what
        // makes a code taken twice fail with a duplicate-key error.
        db.exec("CREATE TABLE product_m (code VARCHAR(12) COLLATE latin1_bin PRIMARY KEY, name VARCHAR(40))");
    }
    void TearDown() override
    {
        // Runs before the member db is destroyed, so the program's connection is closed while its
        // database object still exists.
        DBClose();
        // The flag is global and would otherwise stay on for the tests that follow.
        g_bLogSQL = false;
    }
    // Replaces the whole content of the table; an empty list just empties it. The texts go into
    // the statement unescaped, so a caller has to double a backslash for SQL as well as for C++.
    void codes(std::initializer_list<const char*> list)
    {
        db.exec("DELETE FROM product_m");
        for (const char* c : list) db.exec(QByteArray("INSERT INTO product_m (code) VALUES ('") + c + "')");
    }
    TestDb db;
};

const QString kOverflow = QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.");

} // namespace

TEST_F(HelperTest, StatementsValuesAndCounts)
{
    db.exec("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(10))");
    EXPECT_EQ(GetMaxNo(QStringLiteral("t"), QStringLiteral("id")), 0);
    EXPECT_EQ(GetNextNo(QStringLiteral("t"), QStringLiteral("id")), 1);
    EXPECT_EQ(GetMaxStr(QStringLiteral("t"), QStringLiteral("v")), QString());

    RecordsetPtr rs;
    // A statement without a result set gives the number of rows changed and leaves the recordset
    // null.
    EXPECT_EQ(GetRecordset(rs, QStringLiteral("INSERT INTO t (v) VALUES ('a'), ('b'), (NULL)")), 3);
    EXPECT_FALSE(rs);
    // After an INSERT of several rows MySQL reports the id of the first one, so this is 1 and not
    // 3.
    EXPECT_EQ(SQLInsertID(), 1);
    EXPECT_EQ(GetRecordset(rs, QStringLiteral("SELECT id, v FROM t ORDER BY id")), 3);
    ASSERT_TRUE(rs);
    EXPECT_EQ((*rs)[QStringLiteral("v")], QStringLiteral("a"));

    EXPECT_EQ(GetSQLResult(QStringLiteral("SELECT v FROM t WHERE id = 99")), QString());
    // Row 3 exists but holds NULL. It compares equal to the missing row above, so a caller cannot
    // tell the two apart by this comparison.
    EXPECT_EQ(GetSQLResult(QStringLiteral("SELECT v FROM t WHERE id = 3")), QString());
    EXPECT_EQ(GetSQLCount(QStringLiteral("t")), 3);
    EXPECT_EQ(GetSQLCount(QStringLiteral("t"), QStringLiteral("v = 'a'")), 1);
    // The condition limits the rows searched: the largest id below 3 is 2, so the answer is 3,
    // although id 3 is already in use.
    EXPECT_EQ(GetNextNo(QStringLiteral("t"), QStringLiteral("id"), QStringLiteral("id < 3")), 3);
    EXPECT_TRUE(ExistsNo(QStringLiteral("t"), QStringLiteral("id"), 2));
    // Row 2 holds 'b', so the extra condition rules it out.
    EXPECT_FALSE(ExistsNo(QStringLiteral("t"), QStringLiteral("id"), 2, QStringLiteral("v = 'a'")));

    EXPECT_EQ(SQLExecute(QStringLiteral("UPDATE t SET v = 'x' WHERE id = 99")), 0);
    // Starts at an impossible count, so the 0 checked below must have been written by the call.
    long rows = -5;
    EXPECT_TRUE(SQLExecuteChecked(QStringLiteral("UPDATE t SET v = 'x' WHERE id = 99"), &rows));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(presenter().count(), 0);

    // A failing statement: 0 after the client's box, and the checked form says so.
    EXPECT_EQ(SQLExecute(QStringLiteral("UPDATE nosuch SET v = 1")), 0);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_FALSE(SQLExecuteChecked(QStringLiteral("UPDATE nosuch SET v = 1")));
    // -1 sets a failure apart from a result of no rows, and the recordset still held from the
    // earlier SELECT is cleared.
    EXPECT_EQ(GetRecordset(rs, QStringLiteral("SELECT * FROM nosuch")), -1);
    EXPECT_FALSE(rs);
    // Value readers do not answer: the failure reaches the caller's trap.
    try {
        GetSQLResult(QStringLiteral("SELECT * FROM nosuch"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // 1146 is MySQL's error number for a table that does not exist.
        EXPECT_EQ(e.number(), 1146);
        EXPECT_EQ(e.source(), QStringLiteral("modMySQL_Func::GetSQLResult"));
    }
    // The updates above matched no row, so the largest v is still 'b', which cannot be read as a
    // number.
    EXPECT_THROW(GetMaxNo(QStringLiteral("t"), QStringLiteral("v")), AppError);   // "x" is no number
}

TEST_F(HelperTest, NextCodes)
{
    const QString T = QStringLiteral("product_m"), C = QStringLiteral("code");
    codes({"000001", "000017", "A00099", "12-345"});
    // Codes with anything but digits are passed over: 17 is the largest number left, and 18 is
    // padded to six places.
    EXPECT_EQ(GetNextCode(T, C, 6), QStringLiteral("000018"));
    // The prefix leaves four places for the number. 12-345 begins with 12 but does not go on in
    // digits, so numbering starts at 0001.
    EXPECT_EQ(GetNextCode(T, C, 6, QStringLiteral("12")), QStringLiteral("120001"));
    // A prefix that fills the whole width leaves no place for a number and comes back unchanged.
    EXPECT_EQ(GetNextCode(T, C, 6, QStringLiteral("123456")), QStringLiteral("123456"));
    codes({"a00500", "000003"});   // lower-case letters are excluded too
    EXPECT_EQ(GetNextCode(T, C, 6), QStringLiteral("000004"));
    codes({"129999"});
    // 9999 + 1 needs five places where four are left, so the answer is empty and a box tells why.
    EXPECT_EQ(GetNextCode(T, C, 6, QStringLiteral("12")), QString());
    EXPECT_EQ(presenter().last().text, kOverflow);
    EXPECT_EQ(presenter().last().style, 64);
    EXPECT_EQ(presenter().last().title, QStringLiteral("앱제목"));

    const QString prefix = QStringLiteral("24013105");
    codes({"240131050041", "240131050007", "240131060099"});
    // Only codes beginning with the prefix count: 0041 leads to 0042, and the 0099 under 24013106
    // has no effect.
    EXPECT_EQ(GetNextCodeLike(T, C, 12, prefix), QStringLiteral("240131050042"));
    EXPECT_EQ(GetNextCodeLike(T, C, 12, QStringLiteral("24013107")), QStringLiteral("240131070001"));
    codes({"240131059999"});
    presenter().reset();
    EXPECT_EQ(GetNextCodeLike(T, C, 12, prefix), QString());
    EXPECT_EQ(presenter().texts(), QStringList{kOverflow});
    // A prefix with an apostrophe is quoted in the statement, not in the answer.
    EXPECT_EQ(GetNextCodeLike(T, C, 6, QStringLiteral("a'")), QStringLiteral("a'0001"));

    // LIKE's wildcards and its escape character in a prefix match only themselves
    // (stored: 249990007, 2409, 2x0005, a\b0003, a\0002).
    codes({"249990007", "2409", "2x0005", "a\\\\b0003", "a\\\\0002"});
    struct Like { const char* prefix; int width; const char* next; } likes[] = {
        {"24%", 9, "24%000001"}, {"2_", 6, "2_0001"}, {"a\\", 6, "a\\0004"}, {"a\\b", 7, "a\\b0004"},
    };
    for (const auto& l : likes) {
        SCOPED_TRACE(l.prefix);
        EXPECT_EQ(GetNextCodeLike(T, C, l.width, QString::fromLatin1(l.prefix)), QString::fromLatin1(l.next));
        EXPECT_EQ(GetNextCode(T, C, l.width, QString::fromLatin1(l.prefix)), QString::fromLatin1(l.next));
    }

    codes({"0001", "0009"});
    EXPECT_EQ(GetNextNumCode(T, C, 4), QStringLiteral("0010"));
    codes({});
    EXPECT_EQ(GetNextNumCode(T, C, 4), QStringLiteral("0001"));
    codes({"9999"});
    // Here the width is only a minimum: the number grows to five digits instead of being refused
    // as in GetNextCode.
    EXPECT_EQ(GetNextNumCode(T, C, 4), QStringLiteral("10000"));
}

TEST_F(HelperTest, QuotingAndDuplicates)
{
    // Apostrophes and backslashes are doubled, and the text is cut at the first null character.
    EXPECT_EQ(CnvSQLData(QStringLiteral("it's a\\b") + QChar(0) + QStringLiteral("rest")), QStringLiteral("it''s a\\\\b"));
    const QString odd = QStringLiteral("O'Ne\\il 가'");
    EXPECT_EQ(SQLExecute(QStringLiteral("INSERT INTO product_m VALUES ('1', '") + CnvSQLData(odd) + QStringLiteral("')")), 1);
    EXPECT_EQ(GetSQLResult(QStringLiteral("SELECT name FROM product_m")), odd);

    const QString T = QStringLiteral("product_m"), F = QStringLiteral("name");
    EXPECT_FALSE(IsDuplicate(T, F, QStringLiteral("other")));
    EXPECT_TRUE(IsDuplicate(T, F, odd));
    EXPECT_EQ(presenter().count(), 0);
    // Queued replies, used up in order by the two asking calls below.
    presenter().answer({msg::vbNo, msg::vbYes});
    // The reply No leaves the value a duplicate, so the result stays true; without the asking
    // flag, as above, no box appears at all.
    EXPECT_TRUE(IsDuplicate(T, F, odd, QString(), true, QStringLiteral("상품명")));
    EXPECT_EQ(presenter().last().text, QStringLiteral("『") + odd + QStringLiteral("』는 이미 등록된 상품명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("동일 상품명 발견"));
    EXPECT_EQ(presenter().last().style, 292);
    // Yes accepts the duplicate and turns the result to false. The last argument replaces the
    // value shown in the question, not the one searched for.
    EXPECT_FALSE(IsDuplicate(T, F, odd, QStringLiteral("code = '1'"), true, QStringLiteral("상품명"), QStringLiteral("보임")));
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("『보임』")));
}

TEST_F(HelperTest, InsertWithNextCodeRetriesOnDuplicateKey)
{
    const QString T = QStringLiteral("product_m"), C = QStringLiteral("code");
    codes({"000001"});
    // Another user (a connection of its own) takes each code we compute, twice.
    int stolen = 0;
    auto next = [&] {
        const QString code = GetNextCode(T, C, 6);
        // The code is stolen between being computed and being inserted, which is the moment a real
        // second user would interfere.
        if (stolen < 2) {
            ++stolen;
            db.exec("INSERT INTO product_m (code) VALUES ('" + code.toLatin1() + "')");
        }
        return code;
    };
    // Called again with each new code, because the code is part of the statement's text.
    auto build = [](const QString& code) {
        return QStringLiteral("INSERT INTO product_m (code, name) VALUES ('") + CnvSQLData(code) + QStringLiteral("', '우리')");
    };
    // 000002 and 000003 are computed and stolen in turn; the third try computes 000004 and keeps
    // it.
    EXPECT_EQ(InsertWithNextCode(next, build), QStringLiteral("000004"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT name FROM product_m WHERE code = '000004'")), QStringLiteral("우리"));

    // When every try is taken until the time limit, the box shows once, at the end.
    stolen = -1000000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(InsertWithNextCode(next, build, NumberingRetry{3, 300, 20}), QString());
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1062 (Duplicate entry '0")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM product_m WHERE name = '우리'")), QStringLiteral("1"));

    // A clash on another unique key: a new code cannot help, the box shows at once.
    presenter().reset();
    // The stolen rows have a NULL name, and MySQL lets NULL repeat in a unique key, so only the
    // one named row matters here.
    db.exec("ALTER TABLE product_m ADD UNIQUE KEY ux_name (name)");
    // Turns the theft off, leaving the name as the only possible clash.
    stolen = 2;
    EXPECT_EQ(InsertWithNextCode(next, build), QString());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("Error 1062 (Duplicate entry '우리' for key 'ux_name')"));

    // Another error shows its box at once and stops.
    presenter().reset();
    EXPECT_EQ(InsertWithNextCode(next, [](const QString&) { return QStringLiteral("INSERT INTO nosuch VALUES (1)"); }), QString());
    EXPECT_EQ(presenter().count(), 1);
}

TEST_F(HelperTest, DBInitSlots)
{
    EXPECT_EQ(g_nReadDB, 0);
    // The read server equals the write server, so no second connection is opened and reads stay on
    // slot 0.
    ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
    EXPECT_EQ(g_nReadDB, 0);
    EXPECT_EQ(g_oDB[1], nullptr);
    // TearDown calls DBClose once more, so closing must also work with nothing open.
    DBClose();
    EXPECT_EQ(g_oDB[0], nullptr);
    EXPECT_THROW(GetSQLResult(QStringLiteral("SELECT 1")), AppError);
    EXPECT_FALSE(DBInit(QStringLiteral("127.0.0.1:1"), QStringLiteral("root"), QString(), db.name()));
    EXPECT_TRUE(presenter().last().text.endsWith(QStringLiteral("관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.")));
}

TEST_F(HelperTest, SqlLogWritesHexLinesWithoutPasswords)
{
    db.exec("CREATE TABLE local_user (code CHAR(2), passwd VARCHAR(20))");
    SQLExecute(QStringLiteral("INSERT INTO product_m VALUES ('1', '가')"));
    EXPECT_FALSE(QFile::exists(SQLLogFile()));   // off by default
    g_bLogSQL = true;
    SQLExecute(QStringLiteral("UPDATE product_m SET name = '나' WHERE code = '1'"));
    SQLExecute(QStringLiteral("UPDATE local_user SET passwd = 'secret12' WHERE code = '00'"));
    SQLExecute(QStringLiteral("UPDATE nosuch SET x = 1"));   // a failed statement is logged too
    QFile f(SQLLogFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Three logged statements, and the empty piece that split leaves after the last line end.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(HexUniToStr(QString::fromLatin1(lines[2].trimmed())).mid(12), QStringLiteral("\tUPDATE nosuch SET x = 1;"));
    EXPECT_TRUE(lines[0].endsWith('\r'));
    // The carriage return is trimmed before decoding, and mid(12) skips the twelve characters that
    // stand before the tab.
    const QString first = HexUniToStr(QString::fromLatin1(lines[0].trimmed()));
    EXPECT_EQ(first.mid(12), QStringLiteral("\tUPDATE product_m SET name = '나' WHERE code = '1';"));
    const QString second = HexUniToStr(QString::fromLatin1(lines[1].trimmed()));
    EXPECT_FALSE(second.contains(QStringLiteral("secret12")));
    // The hex form is searched as well, so the password cannot remain in the raw line unnoticed.
    EXPECT_FALSE(QString::fromLatin1(lines[1]).contains(StrToHexUni(QStringLiteral("secret12"))));
    EXPECT_TRUE(second.endsWith(QStringLiteral("SET passwd = '***' WHERE code = '***';")));
}

TEST(HexText, EncodesAndReadsBack)
{
    // Two byte orders occur: A is written high byte first as 0041, while U+AC00 and control
    // characters such as the tab are written low byte first, as 00AC and 0900.
    struct Case { QString text; QString hex; } cases[] = {
        {QStringLiteral("\t"), QStringLiteral("0900")},
        {QStringLiteral("A&"), QStringLiteral("00410026")},
        {QString(QChar(0xAC00)), QStringLiteral("00AC")},
        {QString(QChar(0xD55C)), QStringLiteral("5CD5")},
        {QStringLiteral("abc"), QStringLiteral("006100620063")},
        {QStringLiteral("\r"), QStringLiteral("0D00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex.toStdString());
        EXPECT_EQ(StrToHexUni(c.text), c.hex);
        EXPECT_EQ(HexUniToStr(c.hex), c.text);
    }
    // One group of four digits gives two characters here, a carriage return and a line feed.
    EXPECT_EQ(HexUniToStr(QStringLiteral("0D0A")), QStringLiteral("\r\n"));
    // Characters from 16 to 255 outside the kept set come back as U+hh00.
    EXPECT_EQ(HexUniToStr(StrToHexUni(QString(QChar(0xB7)))), QString(QChar(0xB700)));
    EXPECT_EQ(HexUniToStr(StrToHexUni(QStringLiteral("`"))), QString(QChar(0x6000)));
    // U+4100 written low byte first is 0041, the same digits as A, so the reader returns A.
    EXPECT_EQ(HexUniToStr(StrToHexUni(QString(QChar(0x4100)))), QStringLiteral("A"));
    const QString mixed = QStringLiteral("세금 Tax-2024/01 (계산서) #1;");
    EXPECT_EQ(HexUniToStr(StrToHexUni(mixed)), mixed);
}

// Statements of one transaction stand or fall together; the reading helpers
// read through the write connection meanwhile, so they see its own work even
// where a separate read server is set.
TEST_F(HelperTest, TransactionsOfTheWriteConnection)
{
    // Reaching the same server by TCP port gives a host text unlike the socket's, which makes
    // DBInit open a separate read connection.
    QFile portFile(QStringLiteral(APP_TEST_DB_STATE "/port"));
    ASSERT_TRUE(portFile.open(QIODevice::ReadOnly));
    const QString readHost = QStringLiteral("127.0.0.1:") + QString::fromLatin1(portFile.readAll().trimmed());
    ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name(), readHost));
    // Without a second connection the checks below would pass trivially, so the test stops here.
    ASSERT_EQ(g_nReadDB, 1);
    const QString T = QStringLiteral("product_m");
    {
        DbTransaction tx;
        ASSERT_TRUE(tx.started());
        EXPECT_TRUE(SQLExecuteChecked(QStringLiteral("INSERT INTO product_m (code) VALUES ('000001')")));
        // A separate read connection would not see this uncommitted row; the count of 1 shows that
        // reading goes through the writing one.
        EXPECT_EQ(GetSQLCount(T), 1);
        EXPECT_EQ(GetNextCode(T, QStringLiteral("code"), 6), QStringLiteral("000002"));
    }   // left uncommitted: rolled back
    EXPECT_EQ(GetSQLCount(T), 0);
    {
        DbTransaction tx;
        EXPECT_TRUE(SQLExecuteChecked(QStringLiteral("INSERT INTO product_m (code) VALUES ('000005')")));
        EXPECT_TRUE(tx.commit());
    }
    // Read over the test's own connection, which sees committed rows only: 000005 is there and
    // 000001 is gone.
    EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(code) FROM product_m")), QStringLiteral("000005"));
    EXPECT_EQ(presenter().count(), 0);
}
