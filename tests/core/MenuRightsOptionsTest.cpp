// Menu rights, the options table and the look-ups against the real server.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/text/Decimal.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"

#include <functional>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

// Each test gets a new fixture and so its own TestDb, built before SetUp connects to it. TearDown
// closes the program's connection while that database object still exists, because members are
// destroyed only after TearDown.
class MainSqlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a connection.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // Tests switch the user through this global, so it is set again for each one. "00" is the
        // administrator, who needs no row in priv_menu; office 1 decides which price rows
        // GetProdPrice finds.
        g_sUserCode = QStringLiteral("00");
        g_nOfficeCode = 1;
    }
    void TearDown() override { DBClose(); }
    TestDb db{QString(), true};
};

TEST_F(MainSqlTest, AdministratorPassesAndRegistersTheMenu)
{
    EXPECT_TRUE(PassAuthority(QStringLiteral("FrmCust_admin"), QStringLiteral("거래처 관리")));
    EXPECT_EQ(presenter().count(), 0);
    // The window name is stored in upper case, which is what lets the differently written name
    // below find the same row.
    EXPECT_EQ(db.value("SELECT CONCAT(menuid, ':', menuname, ':', bigo) FROM app_menu"),
              QStringLiteral("1:FRMCUST_ADMIN:거래처 관리"));

    // A renamed caption rewrites bigo and keeps the menu's id; a window name
    // in another letter case finds the same row.
    EXPECT_TRUE(PassAuthority(QStringLiteral("frmcust_ADMIN"), QStringLiteral("거래처 관리(신)")));
    // One row whose highest id is still 1 shows an update in place; a delete and insert would have
    // moved the id on and cut off rights that refer to it.
    EXPECT_EQ(db.value("SELECT CONCAT(COUNT(*), ':', MAX(menuid), ':', MAX(bigo)) FROM app_menu"),
              QStringLiteral("1:1:거래처 관리(신)"));

    // Captions holding "%1" or "%2" are stored as they are.
    for (const QString caption : {QStringLiteral("할인 10%1"), QStringLiteral("%2 관리"), QStringLiteral("100% 할인")}) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(PassAuthority(QStringLiteral("FrmCust_admin"), caption));
        EXPECT_EQ(db.value("SELECT bigo FROM app_menu WHERE menuid = 1"), caption);
        // The first letter of each caption makes a new window name, so this call inserts a row
        // while the one above updates row 1. Both statements therefore meet every caption, and the
        // name "FrmDisc_%" carries a percent sign as well.
        EXPECT_TRUE(PassAuthority(QStringLiteral("FrmDisc_") + caption.left(1), caption));
    }
    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QStringLiteral("|")).toStdString();
}

// A caption refresh that cannot be written is a failure of the check: the
// window does not open.
TEST_F(MainSqlTest, FailedCaptionRefreshAnswersFalse)
{
    EXPECT_TRUE(PassAuthority(QStringLiteral("FrmCust_admin"), QStringLiteral("거래처 관리")));
    // The trigger refuses updates only. Looking up the menu still works, so the failure can come
    // from nothing but the caption refresh, and the caption below has to differ from the stored
    // one to cause it.
    db.exec("CREATE TRIGGER no_caption BEFORE UPDATE ON app_menu FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    EXPECT_FALSE(PassAuthority(QStringLiteral("FrmCust_admin"), QStringLiteral("거래처 관리 새 이름")));
    ASSERT_FALSE(presenter().texts().isEmpty());
    EXPECT_TRUE(presenter().last().text.endsWith(QStringLiteral("in procedure PassAuthority of Module modMain_SQL")))
        << presenter().last().text.toStdString();
}

TEST_F(MainSqlTest, OtherUsersNeedAGrantedRight)
{
    g_sUserCode = QStringLiteral("01");
    const QString refusal = QStringLiteral("해당메뉴[상품 관리] 사용권한이 없습니다.");
    // First use registers the menu, then refuses with exactly one box.
    EXPECT_FALSE(PassAuthority(QStringLiteral("FrmProd_admin"), QStringLiteral("상품 관리")));
    EXPECT_EQ(presenter().texts(), QStringList({refusal}));
    // The mask keeps the icon bits of the style (64 is the information icon) and ignores the
    // button and default-button bits.
    EXPECT_EQ(presenter().last().style & 0xF0, int(msg::vbInformation));
    // The refused call above must have left this row behind, since a right can only be granted
    // against an existing menuid.
    const QString id = db.value("SELECT menuid FROM app_menu WHERE menuname = 'FRMPROD_ADMIN'");
    ASSERT_FALSE(id.isEmpty());

    // A right granted outside the program counts at the next use, and only for its user.
    db.exec("INSERT INTO priv_menu (menuid, ucode) VALUES (" + id.toUtf8() + ", '01')");
    // Clears the refusal box, so the counts below cover only the calls that follow.
    presenter().reset();
    EXPECT_TRUE(PassAuthority(QStringLiteral("FrmProd_admin"), QStringLiteral("상품 관리")));
    EXPECT_EQ(presenter().count(), 0);
    g_sUserCode = QStringLiteral("02");
    EXPECT_FALSE(PassAuthority(QStringLiteral("FrmProd_admin"), QStringLiteral("상품 관리")));
    EXPECT_EQ(presenter().count(), 1);

    // With two rows of one name the first the server answers is used.
    db.execText(QStringLiteral("INSERT INTO app_menu (menuname, bigo) VALUES ('FRMPROD_ADMIN', '상품 관리')"));
    // The right belongs to the older row's id. User 01 passes only if that row is chosen, not the
    // duplicate just added without a right.
    g_sUserCode = QStringLiteral("01");
    EXPECT_TRUE(PassAuthority(QStringLiteral("FrmProd_admin"), QStringLiteral("상품 관리")));
}

TEST_F(MainSqlTest, OptionsAreCreatedWithTheirDefaultAndReadAsStored)
{
    EXPECT_EQ(GetOption(QStringLiteral("수량소수점수"), QStringLiteral("2")), QStringLiteral("2"));
    // The default counts only when the row is missing. The first call stored "2", so a default of
    // "3" changes nothing.
    EXPECT_EQ(GetOption(QStringLiteral("수량소수점수"), QStringLiteral("3")), QStringLiteral("2"));
    db.execText(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('빈값', ''), ('널값', NULL)"));
    // An empty or NULL value is still a stored value: it reads as empty text and the default "9"
    // is not used.
    EXPECT_EQ(GetOption(QStringLiteral("빈값"), QStringLiteral("9")), QString(""));
    EXPECT_EQ(GetOption(QStringLiteral("널값"), QStringLiteral("9")), QString(""));
    // Three of the rows were made by this test and one was there before, so reading an existing
    // option, even a NULL one, adds no row.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM options"), QStringLiteral("4"));

    // SetOption writes every row of the name, or creates one.
    db.execText(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('수량소수점수', '1')"));
    EXPECT_TRUE(SetOption(QStringLiteral("수량소수점수"), QStringLiteral("3")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(optvalue) FROM options WHERE optname = '수량소수점수'")),
              QStringLiteral("3,3"));
    // The apostrophe must reach the table as data and must not end the SQL text.
    EXPECT_TRUE(SetOption(QStringLiteral("새옵션"), QStringLiteral("it's")));
    EXPECT_EQ(GetOption(QStringLiteral("새옵션"), QString()), QStringLiteral("it's"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(MainSqlTest, SetOptionReportsAFailedWrite)
{
    // The constraint refuses just the value 'bad', so the table stays readable and the final count
    // can show that no row was left behind.
    db.exec("ALTER TABLE options ADD CONSTRAINT no_bad CHECK (optvalue <> 'bad')");
    EXPECT_FALSE(SetOption(QStringLiteral("x"), QStringLiteral("bad")));
    ASSERT_GE(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("프로그램 수행도중 오류가 발생했습니다.")));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM options WHERE optname = 'x'"), QStringLiteral("0"));
}

TEST_F(MainSqlTest, LookUps)
{
    // The rows are chosen for their gaps: product 000002 has no norm and a price only in office 2,
    // while the login office is 1, and one product code is literally "%2".
    db.execText(QStringLiteral(
        "INSERT INTO customer (code, compname) VALUES ('000001', '가나상사');"
        "INSERT INTO product_m (code, name, norm) VALUES ('000001', '볼트', 'M8'), ('000002', '너트', ''), ('%2', '', '');"
        "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000001', 1, 100, 150), ('000002', 2, 5, 6),"
        " ('%2', 1, 0.1, 0.2);"
        "INSERT INTO sale_m (code) VALUES ('240131000001');"
        "INSERT INTO sale_d (code, seq, pname) VALUES ('240131000001', 1, '볼트(M8)');"
        "INSERT INTO delcar (code, carno) VALUES (3, '12가3456');"
        "INSERT INTO constrt (code, constname) VALUES (4, '현장');"));
    EXPECT_EQ(GetUserName(QStringLiteral("00")), QStringLiteral("관리자"));
    EXPECT_EQ(GetUserName(QStringLiteral("99")), QString());
    EXPECT_EQ(GetCustName(QStringLiteral("000001")), QStringLiteral("가나상사"));
    EXPECT_EQ(GetName_Prod(QStringLiteral("000001"), true), QStringLiteral("볼트(M8)"));
    EXPECT_EQ(GetName_Prod(QStringLiteral("000001"), false), QStringLiteral("볼트"));
    // An empty norm adds no empty parentheses to the name.
    EXPECT_EQ(GetName_Prod(QStringLiteral("000002"), true), QStringLiteral("너트"));
    EXPECT_EQ(GetName_Prod(QStringLiteral("999999"), true), QString());
    EXPECT_EQ(GetPCodeByName(QStringLiteral("볼트"), QStringLiteral("M8")), QStringLiteral("000001"));
    // Name and norm must both match. No match answers "000000", unlike a failed statement, which
    // answers an empty text.
    EXPECT_EQ(GetPCodeByName(QStringLiteral("볼트"), QString()), QStringLiteral("000000"));
    EXPECT_EQ(GetCarNo(3), QStringLiteral("12가3456"));
    EXPECT_EQ(GetConstName(4), QStringLiteral("현장"));
    EXPECT_EQ(GetConstName(5), QString());

    // No seeded price is negative, so -1 shows whether the output argument was written.
    double sale = -1;
    // The second argument picks the price: 1 returns the sale price, 0 the buying price, and 2
    // returns the buying price and also writes the sale price to the third argument. Only 2
    // touches that argument, and only when a price row is found.
    EXPECT_EQ(GetProdPrice(QStringLiteral("000001"), 1, sale), 150);
    EXPECT_EQ(sale, -1);
    EXPECT_EQ(GetProdPrice(QStringLiteral("000001"), 0, sale), 100);
    EXPECT_EQ(sale, -1);
    EXPECT_EQ(GetProdPrice(QStringLiteral("000001"), 2, sale), 100);
    EXPECT_EQ(sale, 150);
    sale = -1;
    // A product without a price row of the login office.
    EXPECT_EQ(GetProdPrice(QStringLiteral("000002"), 2, sale), 0);
    EXPECT_EQ(sale, -1);
    // The exact prices; a code holding "%2" looks up that code, not the office.
    Decimal exactSale = Decimal::fromInt(-1);
    // The type of the third argument selects the Decimal overload. 0.1 and 0.2 have no exact
    // double, so equality here needs prices that never passed through one.
    EXPECT_EQ(GetProdPrice(QStringLiteral("%2"), 2, exactSale), *Decimal::parse(u"0.1"));
    EXPECT_EQ(exactSale, *Decimal::parse(u"0.2"));
    EXPECT_EQ(GetProdPrice(QStringLiteral("000002"), 1, exactSale), Decimal());

    QString pname = QStringLiteral("old");
    GetPnameInSale(QStringLiteral("240131000001"), pname);
    EXPECT_EQ(pname, QStringLiteral("볼트(M8)"));
    // A sale that is not found clears the name, whereas a failed statement leaves it as it was, as
    // the test below expects.
    GetPnameInSale(QStringLiteral("240131000009"), pname);
    EXPECT_EQ(pname, QString());
    EXPECT_EQ(presenter().count(), 0);
}

// Failures: the trapping routines report their own procedure and answer as
// their rules say; the others pass the error on.
TEST_F(MainSqlTest, FailedStatementsAreReportedByTheTrappingRoutines)
{
    // The connection stays open and only the tables go, so each look-up fails at the server when
    // its statement runs.
    db.exec("DROP TABLE app_menu; DROP TABLE product_d; DROP TABLE product_m; DROP TABLE sale_d; DROP TABLE customer");
    const struct { const char* proc; std::function<void()> call; } cases[] = {
        {"PassAuthority", [] { EXPECT_FALSE(PassAuthority(QStringLiteral("FrmCust_admin"), QStringLiteral("거래처 관리"))); }},
        {"GetName_Prod", [] { EXPECT_EQ(GetName_Prod(QStringLiteral("000001"), true), QString()); }},
        {"GetPCodeByName", [] { EXPECT_EQ(GetPCodeByName(QStringLiteral("a"), QString()), QString()); }},
        {"GetPnameInSale", [] {
             QString pname = QStringLiteral("kept");
             GetPnameInSale(QStringLiteral("240131000001"), pname);
             EXPECT_EQ(pname, QStringLiteral("kept"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        // Without the reset, a box from the row before could satisfy the count of this one.
        presenter().reset();
        c.call();
        ASSERT_GE(presenter().count(), 1);
        // The leading parenthesis closes the error description in "Error n (description) in
        // procedure ...", so the whole end of the report line is compared.
        EXPECT_TRUE(presenter().last().text.endsWith(QStringLiteral(") in procedure %1 of Module modMain_SQL").arg(c.proc)))
            << presenter().last().text.toStdString();
    }
    double sale = 0;
    // These two show no report of their own; a caller has to be ready to catch AppError.
    EXPECT_THROW(GetCustName(QStringLiteral("000001")), AppError);
    EXPECT_THROW(GetProdPrice(QStringLiteral("000001"), 1, sale), AppError);
}

TEST_F(MainSqlTest, IdentityAndOptionsOfStartUp)
{
    EXPECT_TRUE(CheckAppIdentity());
    db.exec("DELETE FROM options WHERE optname = 'appname'");
    EXPECT_FALSE(CheckAppIdentity());
    EXPECT_EQ(presenter().last().text, QStringLiteral("비정상적인 Database입니다."));
    // The missing row was created with the empty text; the program never writes the identity.
    EXPECT_EQ(db.value("SELECT CONCAT('[', optvalue, ']') FROM options WHERE optname = 'appname'"), QStringLiteral("[]"));

    // One option is a number, one is text where a number is expected, which reads as 0, and one is
    // "yes" in lower case, which does not count as "YES".
    db.execText(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('수량소수점수', '2'), "
                               "('단가소수점수', 'abc'), ('velan_ox', 'yes')"));
    // Set to true first, so the false below proves that ReadOptions wrote the flag.
    g_bUseETax = true;
    EXPECT_TRUE(ReadOptions());
    EXPECT_EQ(g_nDecQty, 2);
    EXPECT_EQ(g_nDecPrice, 0);
    EXPECT_FALSE(g_bUseETax);
    EXPECT_EQ(g_nCheckReceive, 1);
    EXPECT_EQ(g_nBaseQty, 1);
    // ReadOptions went through an option that had no row, and its default was stored on the way.
    EXPECT_EQ(db.value(QStringLiteral("SELECT optvalue FROM options WHERE optname = '마감년월'")), QStringLiteral("000000"));
    db.exec("UPDATE options SET optvalue = 'YES' WHERE optname = 'velan_ox'");
    // This value comes from the program's settings store under g_sAppName, not from the options
    // table. The globals keep their old values until ReadOptions runs again.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("CHECK_RECEIVE"), QStringLiteral("0"));
    EXPECT_TRUE(ReadOptions());
    EXPECT_TRUE(g_bUseETax);
    EXPECT_EQ(g_nCheckReceive, 0);
}

} // namespace
