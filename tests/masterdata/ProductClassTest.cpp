// The product class rules: numbering, names, the failed write, the delete rule.
#include "MasterDataFixture.h"

#include "core/ui/PickWindows.h"
#include "masterdata/ProdClassStore.h"

using masterdata::DeleteProdClass;
using masterdata::ProdClassInUse;
using masterdata::SaveProdClass;
using testsupport::presenter;

namespace {
// Runs the product class functions against the database without a window. add() saves a name in
// new mode and hands back the code that SaveProdClass wrote into its argument, or "refused" when
// the call answered false. The tests then compare that result, the rows in pclass and the texts
// the presenter collected. The presenter keeps texts until reset(), so a test that checks them
// resets it before the step in question.
class ProductClassTest : public mdtest::MasterDataTest {
protected:
    QString add(const QString& name)
    {
        QString code;
        return SaveProdClass(code, name, pick::kModeNew) ? code : QStringLiteral("refused");
    }
};
} // namespace

TEST_F(ProductClassTest, NewClassesTakeTheNextFourDigitCode)
{
    // Gaps stay open: 0001 and 0003 lead to 0004, not 0002. If 009 counted as nine, the third case
    // would give 0010 instead of 0003. After 9999 a fifth digit would be needed, so the save is
    // refused with its own text.
    struct Case {
        const char* name;
        QStringList existing;
        QString want;
    } cases[] = {
        {"no classes", {}, QStringLiteral("0001")},
        {"after the highest, gaps stay", {QStringLiteral("0001"), QStringLiteral("0003")}, QStringLiteral("0004")},
        {"codes from outside do not count",
         {QStringLiteral("0002"), QStringLiteral("A001"), QStringLiteral("00-1"), QStringLiteral("009")},
         QStringLiteral("0003")},
        {"no code left", {QStringLiteral("9999")}, QStringLiteral("refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // The fixture brings class 0001 along, so the tables are emptied before each case fixes
        // its own codes.
        db.exec("DELETE FROM product_m; DELETE FROM pclass");
        for (const QString& code : c.existing) pclass(code, QStringLiteral("분류") + code);
        EXPECT_EQ(add(QStringLiteral("새분류")), c.want);
        EXPECT_EQ(presenter().texts(), c.want == QStringLiteral("refused")
                                           ? QStringList{QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.")}
                                           : QStringList());
    }
    // The highest code deleted is given again.
    db.exec("DELETE FROM pclass");
    EXPECT_EQ(add(QStringLiteral("가")), QStringLiteral("0001"));
    EXPECT_EQ(add(QStringLiteral("나")), QStringLiteral("0002"));
    // Asserted because the next line depends on it: with 0002 gone the highest code is 0001, so
    // 0002 comes up again.
    ASSERT_TRUE(DeleteProdClass(QStringLiteral("0002")));
    EXPECT_EQ(add(QStringLiteral("다")), QStringLiteral("0002"));
}

TEST_F(ProductClassTest, NamesAreRequiredUniqueAndStoredAsTyped)
{
    pclass(QStringLiteral("0002"), QStringLiteral("공구"));
    EXPECT_EQ(add(QString()), QStringLiteral("refused"));
    EXPECT_EQ(add(QStringLiteral("공구")), QStringLiteral("refused"));
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("대분류명은(는) 공백이 허용되지 않습니다."),
                                                QStringLiteral("『공구』 - 는 이미 존재하는 이름입니다.")}));
    presenter().reset();
    // Two blanks are not an empty name: they pass, and they use up code 0003.
    EXPECT_EQ(add(QStringLiteral("  ")), QStringLiteral("0003"));
    EXPECT_EQ(add(QStringLiteral("A'B")), QStringLiteral("0004"));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0004'"), QStringLiteral("A'B"));

    QString code = QStringLiteral("0002");
    // The duplicate check has to leave out the class's own row, and a save that changes nothing
    // still has to answer true.
    EXPECT_TRUE(SaveProdClass(code, QStringLiteral("공구"), pick::kModeEdit));   // its own name
    EXPECT_TRUE(SaveProdClass(code, QStringLiteral("공구류"), pick::kModeEdit));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_FALSE(SaveProdClass(code, QStringLiteral("A'B"), pick::kModeEdit));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0002'"), QStringLiteral("공구류"));
}

TEST_F(ProductClassTest, AWriteThatFailsAnswersFalseWithItsBox)
{
    const QString tooLong(60, QLatin1Char('x'));   // wider than the column: refused by the server
    // serverBox marks the cases where the server itself refuses the write. They show two boxes,
    // the save message last; a rename that finds no row shows just the save message.
    struct Case {
        const char* name;
        QString code;
        QString text;
        int mode;
        bool serverBox;
    } cases[] = {
        {"insert refused", QString(), tooLong, pick::kModeNew, true},
        {"rename refused", QStringLiteral("0001"), tooLong, pick::kModeEdit, true},
        {"rename of a class that is gone", QStringLiteral("0077"), QStringLiteral("새이름"), pick::kModeEdit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // SaveProdClass takes the code by reference and may write to it, so it gets a copy of the
        // const case.
        QString code = c.code;
        EXPECT_FALSE(SaveProdClass(code, c.text, c.mode));
        const QStringList texts = presenter().texts();
        // Asserted, since last() must not be called on an empty list.
        ASSERT_EQ(texts.size(), c.serverBox ? 2 : 1);
        EXPECT_TRUE(texts.last().startsWith(QStringLiteral("대분류 자료저장을 실패하였습니다.\r\n오류번호 : ")));
        EXPECT_EQ(presenter().last().title, QStringLiteral("오류"));
    }
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(code) FROM pclass"), QStringLiteral("0001"));
}

TEST_F(ProductClassTest, AClassInUseIsNotDeleted)
{
    pclass(QStringLiteral("0002"), QStringLiteral("숨은상품분류"));
    pclass(QStringLiteral("0003"), QStringLiteral("다른지점분류"));
    pclass(QStringLiteral("0004"), QStringLiteral("빈분류"));
    // The product of 0002 is hidden and the one of 0003 is priced in office 2 alone. Both still
    // block the delete.
    product(QStringLiteral("000001"), QStringLiteral("숨김"), QString(), QStringLiteral("0002"), {1}, 1);
    product(QStringLiteral("000002"), QStringLiteral("지점2"), QString(), QStringLiteral("0003"), {2});
    for (const char* used : {"0002", "0003"}) {
        presenter().reset();
        EXPECT_TRUE(ProdClassInUse(QString::fromLatin1(used)));
        EXPECT_EQ(presenter().texts(),
                  QStringList{QStringLiteral("선택된 대분류에 속하는 상품이 존재하므로 삭제할 수 없습니다.\r\n\r\n상품을 먼저 삭제해 주세요.")});
    }
    presenter().reset();
    EXPECT_FALSE(ProdClassInUse(QStringLiteral("0004")));
    EXPECT_TRUE(DeleteProdClass(QStringLiteral("0004")));
    // The second delete finds no row and answers false. Its box is the single text since the
    // reset, so the two calls before it were silent.
    EXPECT_FALSE(DeleteProdClass(QStringLiteral("0004")));
    EXPECT_EQ(presenter().texts(),
              QStringList{QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.")});
}
