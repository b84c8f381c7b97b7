// Search conditions, the in-use check against the real server and the match-mode combo.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"

#include <QComboBox>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

TEST(SearchCondTest, MatchCondPerOperatorWithQuoting)
{
    struct Case {
        QString op, value, want;
    } cases[] = {
        {QStringLiteral("*s*"), QStringLiteral("벨란"), QStringLiteral(" LIKE '%벨란%'")},
        {QStringLiteral("s*"), QStringLiteral("벨란"), QStringLiteral(" LIKE '벨란%'")},
        {QStringLiteral("*s"), QStringLiteral("벨란"), QStringLiteral(" LIKE '%벨란'")},
        {QStringLiteral("="), QStringLiteral("벨란"), QStringLiteral(" = '벨란'")},
        // Apostrophes doubled; a backslash, "%" and "_" are escaped for LIKE (and
        // the escapes doubled for the text), so each is matched as itself.
        {QStringLiteral("*s*"), QStringLiteral("O'Neil\\%_"), QStringLiteral(" LIKE '%O''Neil\\\\\\\\\\\\%\\\\_%'")},
        {QStringLiteral("s*"), QStringLiteral("100%"), QStringLiteral(" LIKE '100\\\\%%'")},
        {QStringLiteral("*s"), QStringLiteral("a_b"), QStringLiteral(" LIKE '%a\\\\_b'")},
        {QStringLiteral("="), QStringLiteral("100%_"), QStringLiteral(" = '100%_'")},
        {QStringLiteral("="), QStringLiteral("a\\b"), QStringLiteral(" = 'a\\\\b'")},
        {QStringLiteral("="), QStringLiteral("a'b") + QChar(0) + QStringLiteral("cut"), QStringLiteral(" = 'a''b'")},
        {QStringLiteral("~"), QStringLiteral("x"), QString()},
        {QString(), QStringLiteral("x"), QString()},
        // A word with a character CP949 lacks is in no stored text: no row matches.
        {QStringLiteral("*s*"), QStringLiteral("가😀"), QStringLiteral(" LIKE NULL")},
        {QStringLiteral("="), QStringLiteral("ᄒᆞᆫ"), QStringLiteral(" LIKE NULL")},
        {QStringLiteral("~"), QStringLiteral("😀"), QString()},
        {QStringLiteral("="), QStringLiteral("a") + QChar(0) + QStringLiteral("😀"), QStringLiteral(" = 'a'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.op + QLatin1Char(' ') + c.value).toStdString());
        EXPECT_EQ(MakeMatchCond(c.op, c.value), c.want);
    }
}

TEST(SearchCondTest, MultiFieldCondTakesTheOperatorFromTheComboItem)
{
    const QStringList& items = SearchTypeItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(MakeMultiFieldCond(QStringLiteral("compname,compalias"), QStringLiteral("상사"), items[mmContains]),
              QStringLiteral("(compname LIKE '%상사%' OR compalias LIKE '%상사%')"));
    EXPECT_EQ(MakeMultiFieldCond(QStringLiteral("a,b,c"), QStringLiteral("x'y"), items[mmStarts]),
              QStringLiteral("(a LIKE 'x''y%' OR b LIKE 'x''y%' OR c LIKE 'x''y%')"));
    EXPECT_EQ(MakeMultiFieldCond(QStringLiteral("name"), QStringLiteral("펜"), items[mmEnds]), QStringLiteral("name LIKE '%펜'"));
    EXPECT_EQ(MakeMultiFieldCond(QStringLiteral("code"), QStringLiteral("000001"), items[mmEqual]),
              QStringLiteral("code = '000001'"));
    // An item that names no operator gives the bare column list.
    EXPECT_EQ(MakeMultiFieldCond(QStringLiteral("code"), QStringLiteral("1"), QStringLiteral("??")), QStringLiteral("code"));
}

TEST(SearchCondTest, MatchesTextComparesWholeCharacters)
{
    constexpr TextCase X = TextCase::Exact, I = TextCase::IgnoreAsciiCase;
    struct Case {
        const char* text;
        const char* word;
        const char* op;
        TextCase rule;
        bool want;
    } cases[] = {
        // What LIKE on CP949 bytes finds across two syllables or in a trail byte.
        {"구리상회", "만", "*s*", X, false},
        {"개산상사", "내", "*s*", X, false},
        {"갂갃상점", "A", "*s*", X, false},
        {"갂갃상점", "a", "*s*", I, false},
        {"상점갂", "A", "*s", X, false},
        {"구리선(M3)", "만", "*s*", X, false},
        // Typed wildcards are plain characters.
        {"Cotton 1000", "100%", "*s*", X, false},
        {"Cotton 100%", "100%", "*s*", X, true},
        {"axb", "a_b", "*s*", X, false},
        {"a_b", "a_b", "=", X, true},
        {"a\\b", "a\\b", "*s*", X, true},
        // Every operator on syllables and on ASCII after Hangul.
        {"개산상사", "상사", "*s*", X, true},
        {"개산상사", "개산", "s*", X, true},
        {"개산상사", "산상", "s*", X, false},
        {"개산상사", "상사", "*s", X, true},
        {"개산상사", "산상", "*s", X, false},
        {"구리선M3", "M3", "*s", X, true},
        {"구리선M3", "선M", "*s*", X, true},
        {"구리선M3", "M", "s*", X, false},
        {"M3구리선", "M3", "s*", X, true},
        {"개산상사", "개산상사", "=", X, true},
        {"개산상사", "개산상", "=", X, false},
        // Letter case by the column's collation: a "_bin" column (names,
        // short names, specifications) keeps it, also in plain ASCII; a "_ci"
        // column (codes) ignores it, beside Hangul as well.
        {"ABC", "a", "*s*", X, false},
        {"Cotton", "COTTON", "=", X, false},
        {"ABC상사", "ABC", "s*", X, true},
        {"A00012", "a0", "s*", I, true},
        {"Cotton", "COTTON", "=", I, true},
        {"ABC상사", "abc", "*s*", I, true},
        // Only A-Z fold: full-width and Greek letters compare exactly.
        {"ＡＢ", "ａｂ", "=", I, false},
        {"Σ", "σ", "=", I, false},
        // "=" ignores trailing blanks, as the server does; leading ones count.
        {"상사 ", "상사", "=", X, true},
        {"상사", "상사  ", "=", X, true},
        {" 상사", "상사", "=", X, false},
        {"상사", "상사", "~", X, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.op + " " + c.word + (c.rule == I ? " (ci)" : " (bin)"));
        EXPECT_EQ(MatchesText(QString::fromUtf8(c.text), QString::fromUtf8(c.word), QString::fromUtf8(c.op), c.rule), c.want);
    }
}

TEST(SearchCondTest, TextSearchSelectsEachSearchedColumnOnce)
{
    TextSearch search;
    EXPECT_TRUE(search.isEmpty());
    EXPECT_EQ(search.condition(), QString());
    EXPECT_EQ(search.selectList(), QString());
    const QStringList& items = SearchTypeItems();
    search.add(QStringLiteral("c.compname"), QStringLiteral("상사"), items[mmContains]);
    search.add(QStringLiteral("c.telno1,c.hpno"), QStringLiteral("02-1234"), QStringLiteral("*s"));
    search.add(QStringLiteral("c.compname"), QStringLiteral("1_0"), items[mmStarts]);
    EXPECT_FALSE(search.isEmpty());
    // Each column: its byte LIKE, then the same match on whole characters.
    const auto exact = [](const char* column, const char* op, const QString& word) {
        return ExactMatchCond(QString::fromLatin1(column), QString::fromLatin1(op), word);
    };
    EXPECT_EQ(search.condition(),
              QStringLiteral("(c.compname LIKE '%상사%' AND ") + exact("c.compname", "*s*", QStringLiteral("상사"))
                  + QStringLiteral(") OR ((c.telno1 LIKE '%02-1234' AND ") + exact("c.telno1", "*s", QStringLiteral("02-1234"))
                  + QStringLiteral(") OR (c.hpno LIKE '%02-1234' AND ") + exact("c.hpno", "*s", QStringLiteral("02-1234"))
                  + QStringLiteral(")) OR (c.compname LIKE '1\\\\_0%' AND ") + exact("c.compname", "s*", QStringLiteral("1_0"))
                  + QStringLiteral(")"));
    EXPECT_EQ(search.selectList(), QStringLiteral(", c.compname AS srch_0, (COLLATION(c.compname) LIKE '%\\\\_ci') AS srchci_0"
                                                  ", c.telno1 AS srch_1, (COLLATION(c.telno1) LIKE '%\\\\_ci') AS srchci_1"
                                                  ", c.hpno AS srch_2, (COLLATION(c.hpno) LIKE '%\\\\_ci') AS srchci_2"));
    // The word's CP949 bytes in a hexadecimal literal, LIKE's escapes included.
    EXPECT_EQ(exact("name", "s*", QStringLiteral("가%")),
              QStringLiteral("(COLLATION(name) LIKE '%\\\\_ci' AND CONVERT(CAST(name AS BINARY) USING euckr) COLLATE euckr_korean_ci "
                             "LIKE _euckr X'B0A15C2525' COLLATE euckr_korean_ci OR NOT COLLATION(name) LIKE '%\\\\_ci' AND "
                             "CONVERT(CAST(name AS BINARY) USING euckr) COLLATE euckr_bin LIKE _euckr X'B0A15C2525' COLLATE euckr_bin)"));
    EXPECT_TRUE(exact("name", "=", QStringLiteral("a'b")).contains(QStringLiteral(" = _euckr X'612762' COLLATE euckr_bin")));
    EXPECT_EQ(exact("name", "~", QStringLiteral("x")), QString());
}

TEST(SearchCondTest, FillSearchTypeComboSelectsOnlyAnExistingIndex)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    for (int index : {0, 3, 4, -1}) {
        SCOPED_TRACE(index);
        FillSearchTypeCombo(&combo, index);
        ASSERT_EQ(combo.count(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(combo.itemText(i), SearchTypeItems()[i]);
        EXPECT_EQ(combo.currentIndex(), index >= 0 && index < 4 ? index : -1);
    }
}

namespace {

class InUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.exec("CREATE TABLE sale_m (code VARCHAR(12) COLLATE latin1_bin PRIMARY KEY, ccode VARCHAR(6) COLLATE latin1_bin,"
                " ocode INT)");
        db.execText(QStringLiteral("INSERT INTO sale_m VALUES ('A1', '000001', 3), ('A2', 'O''K\\\\', 4)"));
    }
    void TearDown() override { DBClose(); }
    TestDb db;
};

const QString kInUse = QStringLiteral("해당 데이터가 「매출전표」에서 사용중이기 때문에 삭제할 수 없습니다.");

} // namespace

TEST_F(InUseTest, CountsReferencesAndTellsTheUser)
{
    struct Case {
        const char* name;
        QString column, value;
        bool quoted;
        QString extra;
        bool want;
    } cases[] = {
        {"quoted, referenced", QStringLiteral("ccode"), QStringLiteral("000001"), true, QString(), true},
        {"quoted, free", QStringLiteral("ccode"), QStringLiteral("000002"), true, QString(), false},
        {"apostrophe and backslash", QStringLiteral("ccode"), QStringLiteral("O'K\\"), true, QString(), true},
        {"number", QStringLiteral("ocode"), QStringLiteral("3"), false, QString(), true},
        {"number with blanks", QStringLiteral("ocode"), QStringLiteral(" 4 "), false, QString(), true},
        {"number, free", QStringLiteral("ocode"), QStringLiteral("5"), false, QString(), false},
        {"extra condition", QStringLiteral("ocode"), QStringLiteral("3"), false, QStringLiteral("code <> 'A1'"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool show : {true, false}) {
            presenter().reset();
            EXPECT_EQ(IsDataInUse(QStringLiteral("sale_m"), c.column, c.value, c.quoted, QStringLiteral("매출전표"), show, c.extra),
                      c.want);
            if (c.want && show) {
                ASSERT_EQ(presenter().count(), 1);
                EXPECT_EQ(presenter().last().text, kInUse);
                EXPECT_EQ(presenter().last().title, g_sAppName);
            } else {
                EXPECT_EQ(presenter().count(), 0);
            }
        }
    }
}

TEST_F(InUseTest, UnquotedValueMustBeANumber)
{
    for (const QString& v : {QStringLiteral("3 OR 1=1"), QStringLiteral("0x3"), QString(), QStringLiteral("1e3"), QStringLiteral("'3'")}) {
        SCOPED_TRACE(v.toStdString());
        try {
            IsDataInUse(QStringLiteral("sale_m"), QStringLiteral("ocode"), v, false, QStringLiteral("매출전표"), true);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 13);
        }
        EXPECT_EQ(presenter().count(), 0);
    }
}

TEST_F(InUseTest, FailedCountReachesTheCaller)
{
    EXPECT_THROW(IsDataInUse(QStringLiteral("no_such_table"), QStringLiteral("ccode"), QStringLiteral("1"), true,
                             QStringLiteral("x"), true),
                 AppError);
}

namespace {

// A table of names in CP949 bytes, ordered by code: every false match of "내"
// ("개산상사": the trail byte of 개 and the lead byte of 산 spell 내) comes
// before the true ones, so that a limit counted on the server's rows would
// list only false matches.
class SearchedRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.exec("CREATE TABLE t (code VARCHAR(6) COLLATE latin1_general_ci PRIMARY KEY, name VARCHAR(100) COLLATE latin1_bin)");
        QStringList rows;
        for (int i = 1; i <= 25; ++i) rows << QStringLiteral("('F%1', '개산상사%1')").arg(i, 2, 10, QLatin1Char('0'));
        for (int i = 1; i <= 4; ++i) rows << QStringLiteral("('T%1', '내외상사%1')").arg(i);
        db.execText(QStringLiteral("INSERT INTO t VALUES ") + rows.join(QLatin1Char(',')));
    }
    void TearDown() override { DBClose(); }

    static QStringList codes(const RecordsetPtr& rs)
    {
        QStringList out;
        for (int r = 0; rs && r < rs->RecordCount(); ++r) out << rs->rawValue(r, 0);
        return out;
    }

    TestDb db;
};

} // namespace

TEST_F(SearchedRecordsetTest, TheServerAnswersTheTrueRowsInOneStatementAndTheLimitCountsThem)
{
    TextSearch search;
    search.add(QStringLiteral("name"), QStringLiteral("내"), QStringLiteral("*s*"));
    const QString sql = QStringLiteral("SELECT code, name") + search.selectList() + QStringLiteral(" FROM t WHERE ")
        + search.condition() + QStringLiteral(" ORDER BY code");
    const QStringList all = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
    // The byte LIKE alone answers every row; the search's condition the true ones.
    ASSERT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE ")
                       + MakeMultiFieldCond(QStringLiteral("name"), QStringLiteral("내"), QStringLiteral("*s*"))),
              QStringLiteral("29"));
    ASSERT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + search.condition()), QStringLiteral("4"));
    struct Case {
        qint64 limit;
        QStringList want;
    } cases[] = {{-1, all}, {3, all.mid(0, 3)}, {1, all.mid(0, 1)}, {10, all}, {29, all}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        RecordsetPtr rs;
        StatementRecorder sent;
        EXPECT_EQ(GetSearchedRecordset(rs, sql, search, c.limit), long(c.want.size()));
        EXPECT_EQ(sent.count(), 1) << sent.statements().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(rs);
        EXPECT_EQ(codes(rs), c.want);
        // Every column of the statement, in its order, read as a fresh set.
        EXPECT_EQ(rs->FieldCount(), 4);
        if (!c.want.isEmpty()) EXPECT_EQ(rs->value(1), QStringLiteral("내외상사1"));
    }
}

// Each column by its own collation: names (latin1_bin) keep letter case, codes
// (latin1_general_ci) ignore it; a row counts only through a column that
// matches. "갵" is 8C 61: its trail byte is "a".
TEST_F(SearchedRecordsetTest, EachColumnMatchesByItsOwnCaseRule)
{
    db.execText(QStringLiteral("INSERT INTO t VALUES ('ab1', 'ABC'), ('AB2', '갵'), ('x3', 'xabc'), ('x4', 'Xa갵')"));
    struct Case {
        const char* columns;
        const char* word;
        const char* op;
        QStringList want;
    } cases[] = {
        {"name", "a", "*s*", {QStringLiteral("x3"), QStringLiteral("x4")}},
        {"name", "A", "*s*", {QStringLiteral("ab1")}},
        {"name", "abc", "=", {}},
        {"name", "ABC", "=", {QStringLiteral("ab1")}},
        {"code", "ab", "s*", {QStringLiteral("ab1"), QStringLiteral("AB2")}},
        {"code", "AB1", "=", {QStringLiteral("ab1")}},
        // The customer look-up's columns: neither "갵" nor "ABC" holds "a".
        {"name,code", "a", "*s*", {QStringLiteral("ab1"), QStringLiteral("AB2"), QStringLiteral("x3"), QStringLiteral("x4")}},
        {"name", "xa", "s*", {QStringLiteral("x3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.columns) + " " + c.op + " " + c.word);
        TextSearch search;
        search.add(QString::fromLatin1(c.columns), QString::fromUtf8(c.word), QString::fromLatin1(c.op));
        const QString where = QStringLiteral(" FROM t WHERE code NOT LIKE 'F%' AND code NOT LIKE 'T%' AND (") + search.condition()
            + QStringLiteral(")");
        const QString sql = QStringLiteral("SELECT code") + search.selectList() + where + QStringLiteral(" ORDER BY code");
        RecordsetPtr rs;
        EXPECT_EQ(GetSearchedRecordset(rs, sql, search, -1), long(c.want.size()));
        EXPECT_EQ(codes(rs), c.want);
        // The server's answer alone already holds no other row.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*)") + where), QString::number(c.want.size()));
    }
}

// A row the server takes but the confirmation does not (the record set drops
// a value's trailing blanks, so "ab " no longer starts with "ab "): the limit
// still counts confirmed rows, the rest of the answer read once more, whole.
TEST_F(SearchedRecordsetTest, ARowTheConfirmationDropsStillLeavesTheLimitFull)
{
    db.execText(QStringLiteral("INSERT INTO t VALUES ('a1', 'ab '), ('a2', 'ab '), ('a3', 'ab x'), ('a4', 'ab y'), ('a5', 'ab z')"));
    TextSearch search;
    search.add(QStringLiteral("name"), QStringLiteral("ab "), QStringLiteral("s*"));
    const QString sql = QStringLiteral("SELECT code") + search.selectList() + QStringLiteral(" FROM t WHERE ") + search.condition()
        + QStringLiteral(" ORDER BY code");
    RecordsetPtr rs;
    StatementRecorder sent;
    EXPECT_EQ(GetSearchedRecordset(rs, sql, search, 2), 2);
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("a3"), QStringLiteral("a4")}));
    EXPECT_EQ(sent.count(), 2);
}

TEST_F(SearchedRecordsetTest, WithoutTermsTheServerLimitsAndAFailureAnswersMinusOne)
{
    RecordsetPtr rs;
    EXPECT_EQ(GetSearchedRecordset(rs, QStringLiteral("SELECT code FROM t ORDER BY code"), TextSearch(), 2), 2);
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("F01"), QStringLiteral("F02")}));
    EXPECT_EQ(GetSearchedRecordset(rs, QStringLiteral("SELECT code FROM t"), TextSearch(), -1), 29);

    // Typed wildcards match themselves on the server as well.
    db.execText(QStringLiteral("INSERT INTO t VALUES ('W1', 'Cotton 1000'), ('W2', 'Cotton 100%'), ('W3', 'axb'), ('W4', 'a_b')"));
    for (const auto& [word, want] : {std::pair{QStringLiteral("100%"), QStringLiteral("W2")}, {QStringLiteral("a_b"), QStringLiteral("W4")}}) {
        TextSearch search;
        search.add(QStringLiteral("name"), word, QStringLiteral("*s*"));
        const QString sql = QStringLiteral("SELECT code") + search.selectList() + QStringLiteral(" FROM t WHERE ")
            + search.condition();
        // The server's own answer, before any confirmation.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + search.condition()), QStringLiteral("1"));
        EXPECT_EQ(GetSearchedRecordset(rs, sql, search, 5), 1);
        EXPECT_EQ(codes(rs), QStringList{want});
    }

    presenter().reset();
    EXPECT_EQ(GetSearchedRecordset(rs, QStringLiteral("SELECT code, name AS srch_0 FROM no_such_table"), [] {
        TextSearch s;
        s.add(QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("*s*"));
        return s;
    }(), 5), -1);
    EXPECT_FALSE(rs);
}

// A search word with a character CP949 lacks (an emoji, old Hangul) finds
// nothing, in every term and operator, without a failure or a box: no stored
// text can hold it, and the statement carries no such character.
TEST_F(SearchedRecordsetTest, AWordTheDatabaseCannotHoldFindsNothingQuietly)
{
    const QStringList words = {QStringLiteral("내😀"), QStringLiteral("😀"), QStringLiteral("ᄒᆞᆫ상사")};
    for (const QString& word : words) {
        for (const QString& op : SearchTypeItems()) {
            SCOPED_TRACE((word + QLatin1Char(' ') + op).toStdString());
            presenter().reset();
            TextSearch search;
            search.add(QStringLiteral("code,name"), word, op);
            const QString sql = QStringLiteral("SELECT code") + search.selectList() + QStringLiteral(" FROM t WHERE ")
                + search.condition();
            RecordsetPtr rs;
            EXPECT_EQ(GetSearchedRecordset(rs, sql, search, 5), 0);
            ASSERT_TRUE(rs);
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
        }
    }
    // Beside a term that finds rows, it takes none away.
    TextSearch search;
    search.add(QStringLiteral("name"), QStringLiteral("😀"), QStringLiteral("*s*"));
    search.add(QStringLiteral("name"), QStringLiteral("내외"), QStringLiteral("s*"));
    RecordsetPtr rs;
    EXPECT_EQ(GetSearchedRecordset(rs, QStringLiteral("SELECT code") + search.selectList() + QStringLiteral(" FROM t WHERE ")
                                           + search.condition() + QStringLiteral(" ORDER BY code"),
                                   search, -1),
              4);
}
