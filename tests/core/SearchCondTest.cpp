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
        // Apostrophes doubled; a backslash is doubled for the text and again for
        // LIKE, so it is matched as itself; the LIKE wildcards keep their meaning.
        {QStringLiteral("*s*"), QStringLiteral("O'Neil\\%_"), QStringLiteral(" LIKE '%O''Neil\\\\\\\\%_%'")},
        {QStringLiteral("="), QStringLiteral("a\\b"), QStringLiteral(" = 'a\\\\b'")},
        {QStringLiteral("="), QStringLiteral("a'b") + QChar(0) + QStringLiteral("cut"), QStringLiteral(" = 'a''b'")},
        {QStringLiteral("~"), QStringLiteral("x"), QString()},
        {QString(), QStringLiteral("x"), QString()},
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
